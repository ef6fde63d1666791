package vexor.vexorlinalg;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.Random;

/**
 * A dense column-major matrix of real or complex values in double precision, for reference
 * computations against the routines: plain loops, nothing clever.
 */
final class Dense {
    final int rows;
    final int cols;
    final boolean complex;
    final double[] re;
    final double[] im;

    Dense(int rows, int cols, boolean complex) {
        this.rows = rows;
        this.cols = cols;
        this.complex = complex;
        this.re = new double[rows * cols];
        this.im = new double[rows * cols];
    }

    /** Values in [-1, 1), exactly representable in single precision. */
    static Dense random(int rows, int cols, boolean complex, long seed) {
        Random random = new Random(seed);
        Dense m = new Dense(rows, cols, complex);
        for (int i = 0; i < m.re.length; i++) {
            m.re[i] = (random.nextInt(256) - 128) / 128.0;
            m.im[i] = complex ? (random.nextInt(256) - 128) / 128.0 : 0;
        }
        return m;
    }

    static Dense vector(boolean complex, double... values) {
        Dense v = new Dense(complex ? values.length / 2 : values.length, 1, complex);
        for (int i = 0; i < v.rows; i++) {
            v.re[i] = complex ? values[2 * i] : values[i];
            v.im[i] = complex ? values[2 * i + 1] : 0;
        }
        return v;
    }

    int at(int i, int j) { return i + j * rows; }

    Dense copy() {
        Dense c = new Dense(rows, cols, complex);
        System.arraycopy(re, 0, c.re, 0, re.length);
        System.arraycopy(im, 0, c.im, 0, im.length);
        return c;
    }

    /** op(this) for the option character N, T or C. */
    Dense op(char trans) {
        if (trans == 'N') return copy();
        Dense t = new Dense(cols, rows, complex);
        for (int i = 0; i < rows; i++) {
            for (int j = 0; j < cols; j++) {
                t.re[t.at(j, i)] = re[at(i, j)];
                t.im[t.at(j, i)] = trans == 'C' ? -im[at(i, j)] : im[at(i, j)];
            }
        }
        return t;
    }

    Dense times(Dense b) {
        Dense c = new Dense(rows, b.cols, complex || b.complex);
        for (int i = 0; i < rows; i++) {
            for (int j = 0; j < b.cols; j++) {
                double sr = 0;
                double si = 0;
                for (int k = 0; k < cols; k++) {
                    double ar = re[at(i, k)], ai = im[at(i, k)];
                    double br = b.re[b.at(k, j)], bi = b.im[b.at(k, j)];
                    sr += ar * br - ai * bi;
                    si += ar * bi + ai * br;
                }
                c.re[c.at(i, j)] = sr;
                c.im[c.at(i, j)] = si;
            }
        }
        return c;
    }

    /** (ar + i ai) * this. */
    Dense scaled(double ar, double ai) {
        Dense c = copy();
        for (int i = 0; i < re.length; i++) {
            c.re[i] = ar * re[i] - ai * im[i];
            c.im[i] = ar * im[i] + ai * re[i];
        }
        return c;
    }

    Dense plus(Dense b) {
        Dense c = copy();
        for (int i = 0; i < re.length; i++) {
            c.re[i] += b.re[i];
            c.im[i] += b.im[i];
        }
        return c;
    }

    /** The triangle named by uplo (U or L), with ones on the diagonal when diag is U. */
    Dense triangle(char uplo, char diag) {
        Dense t = new Dense(rows, cols, complex);
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                boolean inside = uplo == 'U' ? i <= j : i >= j;
                if (i == j && diag == 'U') {
                    t.re[at(i, j)] = 1;
                } else if (inside) {
                    t.re[at(i, j)] = re[at(i, j)];
                    t.im[at(i, j)] = im[at(i, j)];
                }
            }
        }
        return t;
    }

    /** The symmetric matrix whose uplo triangle is this one's. */
    Dense symmetric(char uplo) {
        Dense s = triangle(uplo, 'N');
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                if (uplo == 'U' ? i > j : i < j) {
                    s.re[at(i, j)] = s.re[at(j, i)];
                    s.im[at(i, j)] = s.im[at(j, i)];
                }
            }
        }
        return s;
    }

    /** This with its uplo triangle replaced by that of another: what a triangular update leaves. */
    Dense withTriangle(char uplo, Dense updated) {
        Dense c = copy();
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                if (uplo == 'U' ? i <= j : i >= j) {
                    c.re[at(i, j)] = updated.re[at(i, j)];
                    c.im[at(i, j)] = updated.im[at(i, j)];
                }
            }
        }
        return c;
    }

    /** The uplo triangle in packed storage, column by column. */
    Dense packed(char uplo) {
        Dense p = new Dense(rows * (rows + 1) / 2, 1, complex);
        int k = 0;
        for (int j = 0; j < cols; j++) {
            for (int i = uplo == 'U' ? 0 : j; i <= (uplo == 'U' ? j : rows - 1); i++) {
                p.re[k] = re[at(i, j)];
                p.im[k++] = im[at(i, j)];
            }
        }
        return p;
    }

    /** This band matrix (kl below, ku above the diagonal) in band storage with leading dimension ld. */
    float[] band(int kl, int ku, int ld) {
        float[] band = new float[ld * cols];
        for (int j = 0; j < cols; j++) {
            for (int i = Math.max(0, j - ku); i <= Math.min(rows - 1, j + kl); i++) {
                band[ku + i - j + j * ld] = (float) re[at(i, j)];
            }
        }
        return band;
    }

    /** The part of this inside the band, zero outside. */
    Dense inBand(int kl, int ku) {
        Dense b = new Dense(rows, cols, complex);
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                if (i - j <= kl && j - i <= ku) b.re[at(i, j)] = re[at(i, j)];
            }
        }
        return b;
    }

    // ---- storage as the routines see it ---------------------------------------------------------

    float[] floats(int ld) {
        int width = complex ? 2 : 1;
        float[] out = new float[width * Math.max(ld * (cols - 1) + rows, 0)];
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                out[width * (i + j * ld)] = (float) re[at(i, j)];
                if (complex) out[2 * (i + j * ld) + 1] = (float) im[at(i, j)];
            }
        }
        return out;
    }

    double[] doubles(int ld) {
        int width = complex ? 2 : 1;
        double[] out = new double[width * Math.max(ld * (cols - 1) + rows, 0)];
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                out[width * (i + j * ld)] = re[at(i, j)];
                if (complex) out[2 * (i + j * ld) + 1] = im[at(i, j)];
            }
        }
        return out;
    }

    static Dense of(float[] values, int rows, int cols, int ld, boolean complex) {
        Dense m = new Dense(rows, cols, complex);
        int width = complex ? 2 : 1;
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                m.re[m.at(i, j)] = values[width * (i + j * ld)];
                if (complex) m.im[m.at(i, j)] = values[2 * (i + j * ld) + 1];
            }
        }
        return m;
    }

    static Dense of(double[] values, int rows, int cols, int ld, boolean complex) {
        Dense m = new Dense(rows, cols, complex);
        int width = complex ? 2 : 1;
        for (int j = 0; j < cols; j++) {
            for (int i = 0; i < rows; i++) {
                m.re[m.at(i, j)] = values[width * (i + j * ld)];
                if (complex) m.im[m.at(i, j)] = values[2 * (i + j * ld) + 1];
            }
        }
        return m;
    }

    // ---- strided vectors, BLAS style: a negative stride starts from the far end ------------------

    private static int slot(int i, int n, int inc) { return inc >= 0 ? i * inc : (n - 1 - i) * -inc; }

    float[] floatsStrided(int inc) {
        int width = complex ? 2 : 1;
        float[] out = new float[width * (1 + (rows - 1) * Math.abs(inc))];
        for (int i = 0; i < rows; i++) {
            out[width * slot(i, rows, inc)] = (float) re[i];
            if (complex) out[2 * slot(i, rows, inc) + 1] = (float) im[i];
        }
        return out;
    }

    double[] doublesStrided(int inc) {
        int width = complex ? 2 : 1;
        double[] out = new double[width * (1 + (rows - 1) * Math.abs(inc))];
        for (int i = 0; i < rows; i++) {
            out[width * slot(i, rows, inc)] = re[i];
            if (complex) out[2 * slot(i, rows, inc) + 1] = im[i];
        }
        return out;
    }

    static Dense ofStrided(float[] values, int n, int inc, boolean complex) {
        Dense v = new Dense(n, 1, complex);
        int width = complex ? 2 : 1;
        for (int i = 0; i < n; i++) {
            v.re[i] = values[width * slot(i, n, inc)];
            if (complex) v.im[i] = values[2 * slot(i, n, inc) + 1];
        }
        return v;
    }

    static Dense ofStrided(double[] values, int n, int inc, boolean complex) {
        Dense v = new Dense(n, 1, complex);
        int width = complex ? 2 : 1;
        for (int i = 0; i < n; i++) {
            v.re[i] = values[width * slot(i, n, inc)];
            if (complex) v.im[i] = values[2 * slot(i, n, inc) + 1];
        }
        return v;
    }

    /** This plus `amount` on the diagonal: keeps triangular solves well conditioned. */
    Dense plusDiagonal(double amount) {
        Dense c = copy();
        for (int i = 0; i < Math.min(rows, cols); i++) c.re[at(i, i)] += amount;
        return c;
    }

    /** Every element within the tolerance of the expected one. */
    void assertClose(Dense expected, double tolerance) {
        assertEquals(expected.rows, rows);
        assertEquals(expected.cols, cols);
        for (int i = 0; i < re.length; i++) {
            assertEquals(expected.re[i], re[i], tolerance, "real part of element " + i);
            assertEquals(expected.im[i], im[i], tolerance, "imaginary part of element " + i);
        }
    }
}
