package vexor.vexorlinalg;

/** A double-precision complex number, real part {@code x}, imaginary part {@code y}. */
public class cuDoubleComplex {
    /** The real part. */
    public double x;
    /** The imaginary part. */
    public double y;

    /** Zero. */
    public cuDoubleComplex() {}

    /**
     * The number x + iy.
     *
     * @param x the real part
     * @param y the imaginary part
     */
    public cuDoubleComplex(double x, double y) {
        this.x = x;
        this.y = y;
    }

    @Override
    public String toString() { return "(" + x + "," + y + ")"; }
}
