package vexor.reliability;

import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.regex.Pattern;
import java.util.stream.Collectors;

/**
 * Standard output of the whole process (the native libraries' trace and print lines) sent to a
 * file for a stretch of a test. The reliability test has the JVM write its own messages to
 * standard error, where they stay in the log; should a JNI warning land in the file all the
 * same, closing it fails. Closing puts the output back.
 */
final class NativeOutput implements AutoCloseable {
    private final Path file;
    private final Pattern jniWarnings;
    private final int saved;
    private String text;

    NativeOutput(String what, Pattern jniWarnings) throws IOException {
        this.file = Files.createTempFile("vexor-" + what + "-", ".out");
        this.jniWarnings = jniWarnings;
        // Said before the switch, so that a crash inside leaves a trail to the file.
        System.out.println("  (standard output of " + what + " goes to " + file + ")");
        System.out.flush();
        this.saved = TestHooks.redirectStdout(file.toString());
        assertTrue(saved >= 0, "standard output could not be redirected to " + file);
    }

    /** What was written, once closed. */
    String text() { return text; }

    @Override
    public void close() throws IOException {
        if (text != null) return;
        System.out.flush();
        TestHooks.restoreStdout(saved);
        text = Files.readString(file, StandardCharsets.ISO_8859_1);
        String warnings = text.lines().filter(line -> jniWarnings.matcher(line).find()).limit(20)
                .collect(Collectors.joining("\n"));
        if (!warnings.isEmpty()) fail("the JNI check reported problems (output kept in " + file + "):\n" + warnings);
        Files.delete(file);
    }
}
