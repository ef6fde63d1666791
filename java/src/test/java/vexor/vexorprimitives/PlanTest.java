package vexor.vexorprimitives;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static vexor.vexorprimitives.CUDPPAlgorithm.CUDPP_COMPACT;
import static vexor.vexorprimitives.CUDPPAlgorithm.CUDPP_RAND_MD5;
import static vexor.vexorprimitives.CUDPPAlgorithm.CUDPP_REDUCE;
import static vexor.vexorprimitives.CUDPPAlgorithm.CUDPP_SCAN;
import static vexor.vexorprimitives.CUDPPAlgorithm.CUDPP_SORT_RADIX;
import static vexor.vexorprimitives.CUDPPAlgorithm.CUDPP_SPMVMULT;
import static vexor.vexorprimitives.CUDPPDatatype.CUDPP_FLOAT;
import static vexor.vexorprimitives.CUDPPDatatype.CUDPP_INT;
import static vexor.vexorprimitives.CUDPPDatatype.CUDPP_UINT;
import static vexor.vexorprimitives.CUDPPOperator.CUDPP_ADD;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_BACKWARD;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_EXCLUSIVE;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_FORWARD;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_INCLUSIVE;
import static vexor.vexorprimitives.CUDPPOption.CUDPP_OPTION_KEYS_ONLY;
import static vexor.vexorprimitives.CUDPPResult.CUDPP_ERROR_ILLEGAL_CONFIGURATION;
import static vexor.vexorprimitives.CUDPPResult.CUDPP_ERROR_INVALID_HANDLE;
import static vexor.vexorprimitives.CUDPPResult.CUDPP_ERROR_UNKNOWN;
import static vexor.vexorprimitives.CUDPPResult.CUDPP_SUCCESS;

import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import vexor.Pointer;

/** Plans in their handles, and the mistakes a program can make with them. */
class PlanTest {
    private static final CUDPPConfiguration SCAN =
            new CUDPPConfiguration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_FORWARD | CUDPP_OPTION_INCLUSIVE);

    static Stream<Arguments> refused() {
        return Stream.of(
                Arguments.of("reduce is not implemented",
                        new CUDPPConfiguration(CUDPP_REDUCE, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_FORWARD)),
                Arguments.of("a scan that is neither inclusive nor exclusive",
                        new CUDPPConfiguration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_FORWARD)),
                Arguments.of("both directions", new CUDPPConfiguration(CUDPP_SCAN, CUDPP_ADD, CUDPP_INT,
                        CUDPP_OPTION_FORWARD | CUDPP_OPTION_BACKWARD | CUDPP_OPTION_EXCLUSIVE)),
                Arguments.of("an unknown operator",
                        new CUDPPConfiguration(CUDPP_SCAN, 4, CUDPP_INT, CUDPP_OPTION_INCLUSIVE)),
                Arguments.of("an unknown data type",
                        new CUDPPConfiguration(CUDPP_SCAN, CUDPP_ADD, 5, CUDPP_OPTION_INCLUSIVE)),
                Arguments.of("an unknown algorithm", new CUDPPConfiguration(-1, CUDPP_ADD, CUDPP_INT, 0)),
                Arguments.of("sorting signed keys",
                        new CUDPPConfiguration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_INT, CUDPP_OPTION_KEYS_ONLY)),
                Arguments.of("a sort without keys-only or pairs",
                        new CUDPPConfiguration(CUDPP_SORT_RADIX, CUDPP_ADD, CUDPP_UINT, 0)),
                Arguments.of("random floats", new CUDPPConfiguration(CUDPP_RAND_MD5, CUDPP_ADD, CUDPP_FLOAT, 0)),
                Arguments.of("a sparse matrix through a plan",
                        new CUDPPConfiguration(CUDPP_SPMVMULT, CUDPP_ADD, CUDPP_FLOAT, 0)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("refused")
    void refusedConfigurationLeavesTheNoPlanHandle(String what, CUDPPConfiguration config) {
        CUDPPHandle plan = new CUDPPHandle();
        assertEquals(CUDPP_ERROR_ILLEGAL_CONFIGURATION, VexorPrimitives.cudppPlan(plan, config, 16, 1, 16),
                config.toString());
        assertEquals(CUDPPHandle.INVALID_HANDLE, plan.getNativeID());
        assertEquals(CUDPP_ERROR_INVALID_HANDLE, VexorPrimitives.cudppDestroyPlan(plan));
    }

    @Test
    void aSparseMatrixNeedsItsAlgorithm() {
        CUDPPHandle matrix = new CUDPPHandle();
        assertEquals(CUDPP_ERROR_ILLEGAL_CONFIGURATION, VexorPrimitives.cudppSparseMatrix(matrix, SCAN, 1, 1,
                Pointer.to(new int[1]), Pointer.to(new int[1]), Pointer.to(new int[1])));
        assertEquals(CUDPPHandle.INVALID_HANDLE, matrix.getNativeID());
    }

    @Test
    void unknownAndDestroyedHandlesAreReportedNotUsed() {
        try (Device data = new Device(64)) {
            assertEquals(CUDPP_ERROR_INVALID_HANDLE,
                    VexorPrimitives.cudppScan(new CUDPPHandle(), data.pointer, data.pointer, 4));
            CUDPPHandle plan = new CUDPPHandle();
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppPlan(plan, SCAN, 16, 1, 16));
            long id = plan.getNativeID();
            assertNotEquals(CUDPPHandle.INVALID_HANDLE, id);
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
            assertEquals(id, plan.getNativeID());
            assertEquals(CUDPP_ERROR_INVALID_HANDLE, VexorPrimitives.cudppScan(plan, data.pointer, data.pointer, 4));
            assertEquals(CUDPP_ERROR_INVALID_HANDLE, VexorPrimitives.cudppDestroyPlan(plan));
            assertEquals(CUDPP_ERROR_INVALID_HANDLE,
                    VexorPrimitives.cudppSparseMatrixVectorMultiply(new CUDPPHandle(), data.pointer, data.pointer));
            assertEquals(CUDPP_ERROR_INVALID_HANDLE, VexorPrimitives.cudppDestroySparseMatrix(new CUDPPHandle()));
            // Passed on unchecked; the stand-in drops a seed for no plan.
            VexorPrimitives.cudppRandSeed(new CUDPPHandle(), 7);
        }
    }

    @Test
    void deviceRangesBeyondTheirAllocationAreRefusedUntouched() {
        CUDPPHandle plan = new CUDPPHandle();
        assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppPlan(plan, SCAN, 1000, 1, 1000));
        try (Device in = Device.of(new int[] {1, 2, 3, 4}); Device out = Device.of(new int[] {9, 9, 9, 9})) {
            assertEquals(CUDPP_ERROR_UNKNOWN, VexorPrimitives.cudppScan(plan, out.pointer, in.pointer, 5));
            assertEquals(CUDPP_ERROR_UNKNOWN, VexorPrimitives.cudppScan(plan, out.pointer, new Pointer(), 4));
            assertEquals(9, out.readInts()[0]);
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
        }
    }

    @Test
    void nullParametersRaiseWithTheirName() {
        NullPointerException thrown = assertThrows(NullPointerException.class,
                () -> VexorPrimitives.cudppCompact(new CUDPPHandle(), new Pointer(), new Pointer(), new Pointer(), null, 1));
        assertEquals("Parameter 'd_isValid' is null for cudppCompact", thrown.getMessage());
        thrown = assertThrows(NullPointerException.class, () -> VexorPrimitives.cudppPlan(null, null, 1, 1, 1));
        assertEquals("Parameter 'planHandle' is null for cudppPlan", thrown.getMessage());
        thrown = assertThrows(NullPointerException.class, () -> VexorPrimitives.cudppSparseMatrix(new CUDPPHandle(),
                new CUDPPConfiguration(), 1, 1, null, null, null));
        assertEquals("Parameter 'A' is null for cudppSparseMatrix", thrown.getMessage());
    }

    @Test
    void compactionPlanServesNoSort() {
        CUDPPHandle plan = new CUDPPHandle();
        assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppPlan(plan,
                new CUDPPConfiguration(CUDPP_COMPACT, CUDPP_ADD, CUDPP_UINT, CUDPP_OPTION_EXCLUSIVE), 16, 1, 16));
        try (Device keys = new Device(64)) {
            assertNotEquals(CUDPP_SUCCESS, VexorPrimitives.cudppSort(plan, keys.pointer, null, 32, 16));
        } finally {
            assertEquals(CUDPP_SUCCESS, VexorPrimitives.cudppDestroyPlan(plan));
        }
    }

    @Test
    void theLogLevelCanBeSetToAnyValue() {
        VexorPrimitives.setLogLevel(-3);
        VexorPrimitives.setLogLevel(1);
    }
}
