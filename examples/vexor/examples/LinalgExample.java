package vexor.examples;

import static vexor.examples.Example.check;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.FloatBuffer;
import java.util.Arrays;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;

/** CUBLAS start-up, device memory and transfers. */
final class LinalgExample {
    private LinalgExample() {}

    /** Moves a vector and a matrix through device memory from the three kinds of host memory. */
    static void run() {
        check(VexorLinalg.cublasInit() == 0, "CUBLAS started");
        Pointer device = new Pointer();
        check(VexorLinalg.cublasAlloc(16, 4, device) == 0, "allocated 16 floats of device memory");

        float[] vector = {1, 2, 3, 4, 5, 6, 7, 8};
        float[] back = new float[8];
        VexorLinalg.cublasSetVector(8, 4, Pointer.to(vector), 1, device, 1);
        VexorLinalg.cublasGetVector(8, 4, device, 1, Pointer.to(back), 1);
        check(Arrays.equals(vector, back), "vector round trip through a Java array: " + Arrays.toString(back));

        FloatBuffer direct = ByteBuffer.allocateDirect(6 * 4).order(ByteOrder.nativeOrder()).asFloatBuffer();
        direct.put(new float[] {1, 2, 3, 4, 5, 6});
        VexorLinalg.cublasSetMatrix(2, 3, 4, Pointer.to(direct), 2, device, 2);
        float[] matrix = new float[6];
        VexorLinalg.cublasGetMatrix(2, 3, 4, device, 2, Pointer.to(matrix), 2);
        check(Arrays.equals(matrix, new float[] {1, 2, 3, 4, 5, 6}),
                "2x3 matrix round trip from a direct buffer: " + Arrays.toString(matrix));

        // Elements 2..4 of the device vector into the middle of a Java array.
        float[] window = new float[5];
        VexorLinalg.cublasGetVector(3, 4, device.withByteOffset(8), 1, Pointer.to(window).withByteOffset(4), 1);
        check(Arrays.equals(window, new float[] {0, 3, 4, 5, 0}),
                "three elements fetched through byte offsets: " + Arrays.toString(window));

        check(VexorLinalg.cublasFree(device) == 0, "device memory freed");
        check(VexorLinalg.cublasGetError() == 0, "no error pending");
        check(VexorLinalg.cublasShutdown() == 0, "CUBLAS shut down");
    }

}
