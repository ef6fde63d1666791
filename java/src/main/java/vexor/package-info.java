/**
 * What the three bindings share: {@link vexor.Pointer}, the memory a native library reads or
 * writes (device memory from {@code VexorLinalg.cublasAlloc}, or host memory: a native
 * address, a Java array or buffer, a table of Pointers), and the loading of the native
 * libraries.
 */
package vexor;
