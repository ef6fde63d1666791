package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.management.ManagementFactory;
import java.util.Random;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.extension.ExtendWith;
import vexor.vexorlinalg.VexorLinalg;
import vexor.vexorprimitives.VexorPrimitives;
import vexor.vexorspectral.VexorSpectral;

/**
 * The bad-input campaign over every public entry point of the three bindings, then the known
 * workload, which must come out exactly right in the same process. Seeded and bounded:
 * vexor.reliability.seed and vexor.reliability.calls choose another run.
 */
@ExtendWith(ReliabilityRun.class)
class BadInputCampaignTest {
    @Test
    void runsUnderTheJniCheck() {
        assertTrue(ManagementFactory.getRuntimeMXBean().getInputArguments().contains("-Xcheck:jni"),
                "the reliability tests run with -Xcheck:jni");
    }

    @Test
    void everyEntryPointSurvivesMistakenCallsAndTheWorkloadStaysRight(ReliabilityRun.Settings settings)
            throws Exception {
        long seed = settings.number("seed", 20240607);
        long count = settings.number("calls", 500_000);
        run("campaign", seed, count, 0, settings);
    }

    // The trace paths: every library at level 6, a shorter run, its output discarded.
    @Test
    void theTraceAtEveryLevelChangesNothing(ReliabilityRun.Settings settings) throws Exception {
        long seed = settings.number("seed", 20240607) + 1;
        String output = run("trace", seed, settings.number("traceCalls", 4_000), 6, settings);
        for (String line : new String[] {"Executing cublas", "Executing cufftExec", "Creating cudppPlan",
                "Initializing pointer data for Java Pointer object"}) {
            assertTrue(output.contains(line), "the level-6 trace has a line with \"" + line + "\"");
        }
    }

    private static String run(String what, long seed, long count, int level, ReliabilityRun.Settings settings)
            throws Exception {
        long liveBefore = TestHooks.liveBytes();
        Campaign campaign = new Campaign(seed);
        long started = System.nanoTime();
        NativeOutput output = new NativeOutput(what, settings.jniWarnings());
        try (output) {
            setLogLevels(level);
            campaign.levels(level == 0 ? new int[] {0, -1, Integer.MIN_VALUE} : new int[] {level, Integer.MAX_VALUE});
            campaign.open();
            campaign.run(count);
            campaign.assertNoStrayWrites();
            campaign.close();
            setLogLevels(0);
            Workload.verify(new Random(seed));
            assertEquals(0, VexorLinalg.cublasGetError());
        } finally {
            setLogLevels(1);
        }
        double seconds = (System.nanoTime() - started) / 1e9;
        System.out.printf("  %s: seed %d, %d calls of %d entry points (%d native calls) in %.1f s,"
                + " %d bytes of output%n",
                what, seed, campaign.calls, campaign.entries.size(), campaign.nativeCalls, seconds,
                output.text().length());
        System.out.printf("  %d raised for a null, %d succeeded, %d refused with a status; slowest: %s%n",
                campaign.raised, campaign.succeeded, campaign.refused, campaign.slowest(4));
        campaign.assertNoFailures();
        assertEquals(liveBefore, TestHooks.liveBytes(), "the emulated heap holds what it held before");
        return output.text();
    }

    private static void setLogLevels(int level) {
        VexorLinalg.setLogLevel(level);
        VexorSpectral.setLogLevel(level);
        VexorPrimitives.setLogLevel(level);
    }
}
