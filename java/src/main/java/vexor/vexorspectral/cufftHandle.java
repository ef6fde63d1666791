package vexor.vexorspectral;

/**
 * A CUFFT plan as Java holds it: the plan id that a plan call writes into {@link #plan}. The
 * binding keeps no plan of its own, so this object is the plan's only holder; destroying the
 * plan leaves the id in place.
 */
public class cufftHandle {
    /** CUFFT's plan id; read by every call, written by the plan calls. */
    private int plan;

    /** A handle that holds no plan yet. */
    public cufftHandle() {}

    /**
     * The plan id held.
     *
     * @return the id of the last plan created into this handle, 0 before any
     */
    public int getPlan() { return plan; }

    @Override
    public String toString() { return "cufftHandle[plan=" + plan + "]"; }
}
