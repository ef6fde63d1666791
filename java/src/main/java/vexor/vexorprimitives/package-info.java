/**
 * CUDPP from Java: {@link vexor.vexorprimitives.VexorPrimitives} (plans, scans, compaction,
 * radix sort, sparse matrix-vector products, random numbers), the configuration and handle
 * objects it reads and writes, and the constants of their fields and results.
 */
package vexor.vexorprimitives;
