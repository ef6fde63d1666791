package vexor.reliability;

import java.util.regex.Pattern;
import org.junit.jupiter.api.extension.ConditionEvaluationResult;
import org.junit.jupiter.api.extension.ExecutionCondition;
import org.junit.jupiter.api.extension.ExtensionContext;
import org.junit.jupiter.api.extension.ParameterContext;
import org.junit.jupiter.api.extension.ParameterResolver;

/**
 * Runs the reliability tests only where they are asked for (the ctest test "reliability",
 * with the configuration parameter vexor.reliability=true), and hands them their settings.
 * The plain JUnit run skips them: they take minutes and need the parameter names that only
 * the reliability test's class path carries.
 */
final class ReliabilityRun implements ExecutionCondition, ParameterResolver {
    @Override
    public ConditionEvaluationResult evaluateExecutionCondition(ExtensionContext context) {
        boolean asked = context.getConfigurationParameter("vexor.reliability").map("true"::equals).orElse(false);
        return asked ? ConditionEvaluationResult.enabled("vexor.reliability=true")
                     : ConditionEvaluationResult.disabled("run by the ctest test 'reliability'");
    }

    @Override
    public boolean supportsParameter(ParameterContext parameter, ExtensionContext context) {
        return parameter.getParameter().getType() == Settings.class;
    }

    @Override
    public Object resolveParameter(ParameterContext parameter, ExtensionContext context) {
        return new Settings(context);
    }

    /** The knobs of a run, each a configuration parameter with a default that CI uses. */
    static final class Settings {
        private final ExtensionContext context;

        Settings(ExtensionContext context) { this.context = context; }

        long number(String name, long fallback) {
            return context.getConfigurationParameter("vexor.reliability." + name).map(Long::parseLong)
                    .orElse(fallback);
        }

        /** What -Xcheck:jni prints when a native method misuses JNI. */
        Pattern jniWarnings() {
            String pattern = context.getConfigurationParameter("vexor.reliability.jniWarnings")
                    .orElseThrow(() -> new IllegalStateException("vexor.reliability.jniWarnings is not set"));
            return Pattern.compile(pattern, Pattern.CASE_INSENSITIVE);
        }
    }
}
