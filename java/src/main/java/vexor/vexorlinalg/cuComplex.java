package vexor.vexorlinalg;

/** A single-precision complex number, real part {@code x}, imaginary part {@code y}. */
public class cuComplex {
    public float x;
    public float y;

    public cuComplex() {}

    public cuComplex(float x, float y) {
        this.x = x;
        this.y = y;
    }

    @Override
    public String toString() { return "(" + x + "," + y + ")"; }
}
