package vexor.vexorspectral;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.util.function.ToIntFunction;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;
import vexor.NativeLibrary;
import vexor.Pointer;

/** Plans in their handles, and the mistakes a program can make with them. */
class PlanTest {
    @Test
    void theStandInServesAMachineWithoutAGpu() {
        if (!NativeLibrary.hasGpu()) {
            assertEquals(VexorSpectral.EMULATION_LIBRARY, VexorSpectral.defaultLibrary());
        }
    }

    @Test
    void eachPlanGetsItsOwnIdAndDestroyLeavesIt() {
        cufftHandle first = new cufftHandle();
        cufftHandle second = new cufftHandle();
        assertEquals(0, VexorSpectral.cufftPlan1d(first, 8, cufftType.CUFFT_C2C, 1));
        assertEquals(0, VexorSpectral.cufftPlan3d(second, 2, 2, 2, cufftType.CUFFT_D2Z));
        assertNotEquals(0, first.getPlan());
        assertNotEquals(first.getPlan(), second.getPlan());
        int id = first.getPlan();
        assertEquals(0, VexorSpectral.cufftDestroy(first));
        assertEquals(id, first.getPlan());
        assertEquals(cufftResult.CUFFT_INVALID_PLAN, VexorSpectral.cufftDestroy(first));
        try (DeviceMemory data = new DeviceMemory(16, false)) {
            assertEquals(cufftResult.CUFFT_INVALID_PLAN,
                    VexorSpectral.cufftExecC2C(first, data.pointer, data.pointer, VexorSpectral.CUFFT_FORWARD));
        }
        assertEquals(0, VexorSpectral.cufftDestroy(second));
    }

    @Test
    void refusedPlanLeavesTheHandleAsItWas() {
        cufftHandle handle = new cufftHandle();
        assertEquals(cufftResult.CUFFT_INVALID_SIZE, VexorSpectral.cufftPlan2d(handle, 0, 4, cufftType.CUFFT_C2C));
        assertEquals(0, handle.getPlan());
        assertEquals(0, VexorSpectral.cufftPlan1d(handle, 4, cufftType.CUFFT_C2C, 1));
        int id = handle.getPlan();
        assertEquals(cufftResult.CUFFT_INVALID_SIZE, VexorSpectral.cufftPlan1d(handle, 4, cufftType.CUFFT_C2C, 0));
        assertEquals(id, handle.getPlan());
        assertEquals(0, VexorSpectral.cufftDestroy(handle));
    }

    @Test
    void invalidKindIsPlannedAsComplexToComplex() {
        cufftHandle handle = new cufftHandle();
        assertEquals(0, VexorSpectral.cufftPlan1d(handle, 4, 0x2b, 1));
        try (DeviceMemory data = new DeviceMemory(8, false)) {
            data.write(new double[] {1, 0, 0, 0, 0, 0, 0, 0});
            assertEquals(0, VexorSpectral.cufftExecC2C(handle, data.pointer, data.pointer, VexorSpectral.CUFFT_FORWARD));
            assertArrayEquals(new double[] {1, 0, 1, 0, 1, 0, 1, 0}, data.read(8));
            assertNotEquals(0, VexorSpectral.cufftExecR2C(handle, data.pointer, data.pointer));
        }
        VexorSpectral.cufftDestroy(handle);
    }

    @Test
    void badDataGivesAStatusAndTouchesNothing() {
        cufftHandle handle = new cufftHandle();
        assertEquals(0, VexorSpectral.cufftPlan1d(handle, 8, cufftType.CUFFT_Z2Z, 1));
        try (DeviceMemory small = new DeviceMemory(8, true); DeviceMemory big = new DeviceMemory(16, true)) {
            double[] before = {1, 2, 3, 4, 5, 6, 7, 8};
            small.write(before);
            assertEquals(cufftResult.CUFFT_EXEC_FAILED,
                    VexorSpectral.cufftExecZ2Z(handle, big.pointer, small.pointer, VexorSpectral.CUFFT_FORWARD));
            assertArrayEquals(before, small.read(8));
            assertNotEquals(0, VexorSpectral.cufftExecZ2Z(handle, null, big.pointer, VexorSpectral.CUFFT_FORWARD));
            assertNotEquals(0, VexorSpectral.cufftExecZ2Z(handle, big.pointer, null, VexorSpectral.CUFFT_INVERSE));
            // A plan of one kind does not run a transform of another.
            assertNotEquals(0, VexorSpectral.cufftExecD2Z(handle, big.pointer, big.pointer));
        }
        VexorSpectral.cufftDestroy(handle);
    }

    static Stream<Arguments> everyCall() {
        Pointer p = new Pointer();
        return Stream.of(
                call("cufftPlan1d", h -> VexorSpectral.cufftPlan1d(h, 8, cufftType.CUFFT_C2C, 1)),
                call("cufftPlan2d", h -> VexorSpectral.cufftPlan2d(h, 8, 8, cufftType.CUFFT_C2C)),
                call("cufftPlan3d", h -> VexorSpectral.cufftPlan3d(h, 2, 2, 2, cufftType.CUFFT_C2C)),
                call("cufftDestroy", VexorSpectral::cufftDestroy),
                call("cufftExecC2C", h -> VexorSpectral.cufftExecC2C(h, p, p, VexorSpectral.CUFFT_FORWARD)),
                call("cufftExecR2C", h -> VexorSpectral.cufftExecR2C(h, p, p)),
                call("cufftExecC2R", h -> VexorSpectral.cufftExecC2R(h, p, p)),
                call("cufftExecZ2Z", h -> VexorSpectral.cufftExecZ2Z(h, p, p, VexorSpectral.CUFFT_INVERSE)),
                call("cufftExecD2Z", h -> VexorSpectral.cufftExecD2Z(h, p, p)),
                call("cufftExecZ2D", h -> VexorSpectral.cufftExecZ2D(h, p, p)));
    }

    private static Arguments call(String function, ToIntFunction<cufftHandle> call) {
        return Arguments.of(function, call);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("everyCall")
    void nullHandleRaisesNamingTheFunction(String function, ToIntFunction<cufftHandle> call) {
        NullPointerException thrown = assertThrows(NullPointerException.class, () -> call.applyAsInt(null));
        assertEquals("Parameter 'handle' is null for " + function, thrown.getMessage());
    }
}
