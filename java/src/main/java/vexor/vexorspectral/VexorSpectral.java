package vexor.vexorspectral;

import vexor.NativeLibrary;
import vexor.Pointer;

/**
 * FFTs on the device: 1D, 2D and 3D plans held in {@link cufftHandle}s, the six transform
 * kinds of {@link cufftType} on device memory, and plan destruction. Each public method calls
 * the native method of the same name with the suffix Native, which calls the CUFFT function
 * of that name once and returns its status ({@link cufftResult}) unchanged. Device memory
 * comes from {@code VexorLinalg.cublasAlloc}. Data are row-major with nx the slowest
 * dimension; transforms are unnormalised.
 *
 * <p>Two libraries serve this class: libVexorSpectral.so calls the device's cuFFT,
 * libVexorSpectralEmu.so the CPU stand-in. The system property {@code vexor.spectral.library}
 * chooses: "VexorSpectral" or "VexorSpectralEmu" (found on java.library.path), or the library
 * file itself, or a folder holding the default library. The default is the stand-in on a
 * machine without a GPU and the device library otherwise.
 *
 * <p>Every call returns a {@link cufftResult} status. A null {@link cufftHandle} raises a
 * NullPointerException ("Parameter 'handle' is null for cufftPlan1d") and the call returns
 * {@link cufftResult#CUFFT_INVALID_PLAN} without reaching CUFFT; a transform kind that is
 * none of {@link cufftType}'s is logged as an error and planned as C2C.
 */
public final class VexorSpectral {
    /** The library that calls the device's cuFFT. */
    public static final String DEVICE_LIBRARY = "VexorSpectral";
    /** The library that calls the CPU stand-in. */
    public static final String EMULATION_LIBRARY = "VexorSpectralEmu";
    /** The system property that chooses the library. */
    public static final String LIBRARY_PROPERTY = "vexor.spectral.library";

    /** Direction of a forward complex-to-complex transform (exponent sign -1). */
    public static final int CUFFT_FORWARD = -1;
    /** Direction of an inverse complex-to-complex transform (exponent sign +1). */
    public static final int CUFFT_INVERSE = 1;

    static {
        String chosen = System.getProperty(LIBRARY_PROPERTY);
        if (DEVICE_LIBRARY.equals(chosen) || EMULATION_LIBRARY.equals(chosen)) {
            System.loadLibrary(chosen);
        } else {
            NativeLibrary.load(defaultLibrary(), LIBRARY_PROPERTY);
        }
    }

    private VexorSpectral() {}

    /**
     * The library loaded when the property names none: the stand-in without a GPU.
     *
     * @return {@link #DEVICE_LIBRARY} or {@link #EMULATION_LIBRARY}
     */
    public static String defaultLibrary() {
        return NativeLibrary.hasGpu() ? DEVICE_LIBRARY : EMULATION_LIBRARY;
    }

    /**
     * Sets the library's log level: 0 silences it, 1 errors, 5 every call.
     *
     * @param level the new level; any value is accepted
     */
    public static native void setLogLevel(int level);

    // ---- plans -------------------------------------------------------------------------------

    /**
     * Creates a plan of batch 1D transforms of nx points each into plan.
     *
     * @param plan receives the new plan's id
     * @param nx points of each transform
     * @param type the transform kind, a {@link cufftType}
     * @param batch number of transforms, their data one after the other
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftPlan1d(cufftHandle plan, int nx, int type, int batch) {
        return cufftPlan1dNative(plan, nx, type, batch);
    }

    /**
     * Creates a 2D plan of nx x ny points (row-major, ny the fastest) into plan.
     *
     * @param plan receives the new plan's id
     * @param nx points along the slowest dimension
     * @param ny points along the fastest dimension
     * @param type the transform kind, a {@link cufftType}
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftPlan2d(cufftHandle plan, int nx, int ny, int type) {
        return cufftPlan2dNative(plan, nx, ny, type);
    }

    /**
     * Creates a 3D plan of nx x ny x nz points (row-major, nz the fastest) into plan.
     *
     * @param plan receives the new plan's id
     * @param nx points along the slowest dimension
     * @param ny points along the middle dimension
     * @param nz points along the fastest dimension
     * @param type the transform kind, a {@link cufftType}
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftPlan3d(cufftHandle plan, int nx, int ny, int nz, int type) {
        return cufftPlan3dNative(plan, nx, ny, nz, type);
    }

    /**
     * Destroys the plan; the handle keeps the destroyed plan's id.
     *
     * @param plan the plan
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftDestroy(cufftHandle plan) { return cufftDestroyNative(plan); }

    // ---- transforms ----------------------------------------------------------------------------

    /**
     * Single-precision complex to complex, in the given direction; in place when idata == odata.
     *
     * @param plan a plan of this kind
     * @param idata device input
     * @param odata device output; idata again for an in-place transform
     * @param direction {@link #CUFFT_FORWARD} or {@link #CUFFT_INVERSE}
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftExecC2C(cufftHandle plan, Pointer idata, Pointer odata, int direction) {
        return cufftExecC2CNative(plan, idata, odata, direction);
    }

    /**
     * Single-precision real to complex (forward); the output holds n/2+1 values along the
     * fastest dimension.
     *
     * @param plan a plan of this kind
     * @param idata device input
     * @param odata device output; idata again for an in-place transform
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftExecR2C(cufftHandle plan, Pointer idata, Pointer odata) {
        return cufftExecR2CNative(plan, idata, odata);
    }

    /**
     * Single-precision complex to real (inverse); the input holds n/2+1 values along the
     * fastest dimension.
     *
     * @param plan a plan of this kind
     * @param idata device input
     * @param odata device output; idata again for an in-place transform
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftExecC2R(cufftHandle plan, Pointer idata, Pointer odata) {
        return cufftExecC2RNative(plan, idata, odata);
    }

    /**
     * Double-precision complex to complex, in the given direction; in place when idata == odata.
     *
     * @param plan a plan of this kind
     * @param idata device input
     * @param odata device output; idata again for an in-place transform
     * @param direction {@link #CUFFT_FORWARD} or {@link #CUFFT_INVERSE}
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftExecZ2Z(cufftHandle plan, Pointer idata, Pointer odata, int direction) {
        return cufftExecZ2ZNative(plan, idata, odata, direction);
    }

    /**
     * Double-precision real to complex (forward); the output holds n/2+1 values along the
     * fastest dimension.
     *
     * @param plan a plan of this kind
     * @param idata device input
     * @param odata device output; idata again for an in-place transform
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftExecD2Z(cufftHandle plan, Pointer idata, Pointer odata) {
        return cufftExecD2ZNative(plan, idata, odata);
    }

    /**
     * Double-precision complex to real (inverse); the input holds n/2+1 values along the
     * fastest dimension.
     *
     * @param plan a plan of this kind
     * @param idata device input
     * @param odata device output; idata again for an in-place transform
     * @return CUFFT's status ({@link cufftResult}); {@link cufftResult#CUFFT_INVALID_PLAN} with a
     *     NullPointerException for a null plan
     */
    public static int cufftExecZ2D(cufftHandle plan, Pointer idata, Pointer odata) {
        return cufftExecZ2DNative(plan, idata, odata);
    }

    // ---- natives -------------------------------------------------------------------------------

    private static native int cufftPlan1dNative(cufftHandle handle, int nx, int type, int batch);
    private static native int cufftPlan2dNative(cufftHandle handle, int nx, int ny, int type);
    private static native int cufftPlan3dNative(cufftHandle handle, int nx, int ny, int nz, int type);
    private static native int cufftDestroyNative(cufftHandle handle);
    private static native int cufftExecC2CNative(cufftHandle handle, Pointer idata, Pointer odata, int direction);
    private static native int cufftExecR2CNative(cufftHandle handle, Pointer idata, Pointer odata);
    private static native int cufftExecC2RNative(cufftHandle handle, Pointer idata, Pointer odata);
    private static native int cufftExecZ2ZNative(cufftHandle handle, Pointer idata, Pointer odata, int direction);
    private static native int cufftExecD2ZNative(cufftHandle handle, Pointer idata, Pointer odata);
    private static native int cufftExecZ2DNative(cufftHandle handle, Pointer idata, Pointer odata);
}
