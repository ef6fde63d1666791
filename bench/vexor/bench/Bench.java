package vexor.bench;

import java.util.List;
import java.util.function.LongSupplier;

/**
 * Each benchmark measures a binding call through Java against its reference in the same run
 * and prints the ratio with its goal. Run with section names to run only those.
 */
public final class Bench {
    private Bench() {}

    /** The sections, in order: class vexor.bench.<Name>Bench with a static run(). */
    private static final String[] SECTIONS = {"Transfer", "Linalg", "Spectral", "Primitives"};

    private static void invokeRun(Class<?> section) {
        try {
            section.getDeclaredMethod("run").invoke(null);
        } catch (ReflectiveOperationException e) {
            throw new IllegalStateException("benchmark " + section.getSimpleName() + " failed", e);
        }
    }

    interface Section {
        void run();
    }

    public static void main(String[] args) {
        List<String> wanted = List.of(args);
        for (String name : SECTIONS) {
            Class<?> section;
            try {
                section = Class.forName("vexor.bench." + name + "Bench");
            } catch (ClassNotFoundException absent) {
                continue;
            }
            run(wanted, name.toLowerCase(), () -> invokeRun(section));
        }
    }

    static void run(List<String> wanted, String name, Section section) {
        if (wanted.isEmpty() || wanted.contains(name)) {
            System.out.println("== " + name);
            section.run();
        }
    }

    /** Best of `repetitions` runs of the timed action (nanoseconds, as the action reports). */
    static long best(int repetitions, LongSupplier timed) {
        long best = Long.MAX_VALUE;
        for (int i = 0; i < repetitions; i++) {
            best = Math.min(best, timed.getAsLong());
        }
        return best;
    }

    static long time(Runnable action) {
        long start = System.nanoTime();
        action.run();
        return System.nanoTime() - start;
    }

    /** Prints one result: higher is better when `ratio` is a speed ratio. */
    static void report(String what, double ratio, String goal) {
        System.out.printf("%-60s %8.3f   (goal: %s)%n", what, ratio, goal);
    }
}
