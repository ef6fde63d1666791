package vexor.vexorlinalg;

/** A single-precision complex number, real part {@code x}, imaginary part {@code y}. */
public class cuComplex {
    /** The real part. */
    public float x;
    /** The imaginary part. */
    public float y;

    /** Zero. */
    public cuComplex() {}

    /**
     * The number x + iy.
     *
     * @param x the real part
     * @param y the imaginary part
     */
    public cuComplex(float x, float y) {
        this.x = x;
        this.y = y;
    }

    @Override
    public String toString() { return "(" + x + "," + y + ")"; }
}
