package vexor.vexorlinalg;

/** A double-precision complex number, real part {@code x}, imaginary part {@code y}. */
public class cuDoubleComplex {
    public double x;
    public double y;

    public cuDoubleComplex() {}

    public cuDoubleComplex(double x, double y) {
        this.x = x;
        this.y = y;
    }

    @Override
    public String toString() { return "(" + x + "," + y + ")"; }
}
