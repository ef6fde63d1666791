package vexor.examples;

/**
 * A tour of Vexor from Java: each step prints what it did and checks the result, and the
 * program exits with status 1 at the first wrong answer.
 */
public final class Example {
    private Example() {}

    /** The parts, in order: class vexor.examples.<Name>Example with a static run(). */
    private static final String[] PARTS = {"Linalg", "LinalgRoutines", "Spectral", "Primitives"};

    public static void main(String[] args) {
        for (String name : PARTS) {
            Class<?> part;
            try {
                part = Class.forName("vexor.examples." + name + "Example");
            } catch (ClassNotFoundException absent) {
                continue;
            }
            try {
                part.getDeclaredMethod("run").invoke(null);
            } catch (ReflectiveOperationException e) {
                throw new IllegalStateException("example " + name + " failed", e);
            }
        }
        System.out.println("All examples gave the expected results.");
    }

    static void check(boolean ok, String what) {
        System.out.println((ok ? "ok     " : "WRONG  ") + what);
        if (!ok) {
            System.exit(1);
        }
    }
}
