package vexor;

import java.io.File;

/**
 * Loads a binding's native library once. A system property may name the library file to
 * load, or the folder that holds it; otherwise the library is found on java.library.path.
 */
public final class NativeLibrary {
    private NativeLibrary() {}

    /**
     * Loads lib{name}.so. When the system property {@code property} is set, it names the
     * file itself or the folder in which lib{name}.so lies.
     *
     * @param name the library's name, without "lib" and ".so"
     * @param property the system property that may name its file or folder
     */
    public static void load(String name, String property) {
        String override = System.getProperty(property);
        if (override == null || override.isEmpty()) {
            System.loadLibrary(name);
            return;
        }
        File file = new File(override);
        if (file.isDirectory()) {
            file = new File(file, System.mapLibraryName(name));
        }
        System.load(file.getAbsolutePath());
    }

    /**
     * Whether this machine shows an NVIDIA GPU driver.
     *
     * @return true when a GPU device node or driver entry exists
     */
    public static boolean hasGpu() {
        return new File("/dev/nvidia0").exists() || new File("/proc/driver/nvidia/gpus").isDirectory();
    }
}
