/**
 * CUBLAS from Java: {@link vexor.vexorlinalg.VexorLinalg} (start-up, device memory,
 * transfers, BLAS levels 1 to 3 and the error query) and the complex scalars it takes.
 */
package vexor.vexorlinalg;
