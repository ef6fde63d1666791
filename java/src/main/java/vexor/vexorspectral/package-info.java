/**
 * CUFFT from Java: {@link vexor.vexorspectral.VexorSpectral} (1D, 2D and 3D plans and their
 * transforms), the plan handle, the transform kinds and the statuses.
 */
package vexor.vexorspectral;
