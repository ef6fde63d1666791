package vexor.device;

import vexor.NativeLibrary;
import vexor.Pointer;
import vexor.vexorlinalg.VexorLinalg;

/**
 * Loads the device variant of VexorLinalg (the system property vexor.linalg.library names its
 * folder) and calls into the toolkit's cuBLAS. Without a GPU every call must come back with
 * CUBLAS's own failure status, never a crash; the stand-in would start successfully, so a
 * failing start-up also shows which library answered.
 */
public final class DeviceLinalgCheck {
    private DeviceLinalgCheck() {}

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok     " : "WRONG  ") + what);
        if (!ok) System.exit(1);
    }

    public static void main(String[] args) {
        boolean gpu = NativeLibrary.hasGpu();
        int init = VexorLinalg.cublasInit();
        check(gpu ? init == 0 : init != 0, "cublasInit returned " + init + (gpu ? " with a GPU" : " without a GPU"));

        Pointer device = new Pointer();
        int alloc = VexorLinalg.cublasAlloc(16, 4, device);
        check(gpu ? alloc == 0 : alloc != 0, "cublasAlloc returned " + alloc);
        VexorLinalg.cublasSscal(0, 2, device, 1);
        VexorLinalg.cublasSrotm(0, device, 1, device, 1, new float[4]);
        check(VexorLinalg.cublasGetError() != 0 || gpu, "the error query reports a failure");
        if (alloc == 0) check(VexorLinalg.cublasFree(device) == 0, "device memory freed");
        int shutdown = VexorLinalg.cublasShutdown();
        check(gpu ? shutdown == 0 : true, "cublasShutdown returned " + shutdown);
    }
}
