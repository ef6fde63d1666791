// Every routine entry point, walked row by row from the tables of the Java methods: the
// exported signature, the null checks in parameter order and the trace line at level 3.
#include <cublas.h>

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "JniCore.hpp"
#include "LinalgFixture.hpp"
#include "vexor_vexorlinalg_VexorLinalg.h"

using vexortest::StdoutCapture;

namespace {

// One Java argument; the entry point's JNI type picks the member.
struct Value {
    jchar c = 0;
    jint i = 0;
    jfloat f = 0;
    jdouble d = 0;
    jobject o = nullptr;
};

// Any J outside the four primitives must be a JNI reference type. In C++ jfloatArray and
// jdoubleArray point to classes derived from _jobject, so the last branch is a downcast with no
// check at run time. A jlong or jboolean parameter would not compile here until it gets its own
// branch and its own member in Value.
template <typename J>
J as(const Value& v) {
    if constexpr (std::is_same_v<J, jchar>)
        return v.c;
    else if constexpr (std::is_same_v<J, jint>)
        return v.i;
    else if constexpr (std::is_same_v<J, jfloat>)
        return v.f;
    else if constexpr (std::is_same_v<J, jdouble>)
        return v.d;
    else
        return static_cast<J>(v.o);
}

// The spelling has to agree with what jniTypeOf produces from the Java type, because the signature
// test compares the two as strings. A type with no branch yields "?", which matches no Java type
// and so fails that test instead of passing unnoticed.
template <typename J>
std::string jniName() {
    if constexpr (std::is_same_v<J, jchar>)
        return "jchar";
    else if constexpr (std::is_same_v<J, jint>)
        return "jint";
    else if constexpr (std::is_same_v<J, jfloat>)
        return "jfloat";
    else if constexpr (std::is_same_v<J, jdouble>)
        return "jdouble";
    else if constexpr (std::is_same_v<J, jfloatArray>)
        return "jfloatArray";
    else if constexpr (std::is_same_v<J, jdoubleArray>)
        return "jdoubleArray";
    else if constexpr (std::is_same_v<J, jobject>)
        return "jobject";
    else if constexpr (std::is_same_v<J, void>)
        return "void";
    else
        return "?";
}

// Calls an entry point with a list of values; gives its int result (0 for void).
struct Entry {
    // A plain function pointer, so entry points with different parameter lists fit the same struct
    // and a row can be copied freely as a test parameter.
    jint (*call)(JNIEnv*, const std::vector<Value>&);
    std::vector<std::string> (*signature)();  // JNI types of the result and the Java parameters
};

// The index sequence pairs the I-th JNI parameter type with values[I], so values must be in Java
// parameter order. A list that is too short makes at() throw; surplus values would be ignored
// here, and a parameter count that differs is caught by the signature test instead. The jclass
// argument is passed as null throughout.
template <typename R, typename... J, std::size_t... I>
jint invoke(R (*entry)(JNIEnv*, jclass, J...), JNIEnv* env, const std::vector<Value>& values,
            std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        // A void routine has no result to hand back, so it reports 0. That lets the null test
        // expect 0 from every row, whether the routine returns an index or nothing.
        entry(env, nullptr, as<J>(values.at(I))...);
        return 0;
    } else {
        return entry(env, nullptr, as<J>(values.at(I))...);
    }
}

// Counts only the Java parameters, since JNIEnv* and jclass are matched separately:
// cublasIsamax(n, x, incx) gives 3. It has to be constexpr because its result is a template
// argument of make_index_sequence.
template <typename R, typename... J>
constexpr std::size_t arity(R (*)(JNIEnv*, jclass, J...)) {
    return sizeof...(J);
}

// Puts the result type first and the parameters after it in declaration order. For cublasIsamax
// that is jint, jint, jobject, jint.
template <typename R, typename... J>
std::vector<std::string> signatureOf(R (*)(JNIEnv*, jclass, J...)) {
    return {jniName<R>(), jniName<J>()...};
}

// The entry point is a template argument and not a captured variable. The lambdas therefore
// capture nothing and convert to the function pointers that Entry stores; a runtime parameter
// would have to be captured and would break that conversion.
template <auto EntryPoint>
Entry entry() {
    return {[](JNIEnv* env, const std::vector<Value>& values) {
                return invoke(EntryPoint, env, values, std::make_index_sequence<arity(EntryPoint)>{});
            },
            [] { return signatureOf(EntryPoint); }};
}

// One table line drives all three tests. The parameter list supplies the expected JNI types, the
// order of the null checks, the names in the exception messages and the argument values, so its
// order and spelling must follow the Java method exactly.
struct RoutineRow {
    // Also decides the expected result type: a name starting with "cublasI" stands for a jint
    // result, any other for void.
    const char* routine;
    const char* params;  // the Java parameters, "type name, ..."
    // Compared to the last character, including the newline. A complex value takes two directives,
    // an array one for each element, and a Pointer a '%s' that receives the parameter's name.
    const char* format;  // the trace format
    Entry entry;
};

// Builds both the printed name and the exported symbol from one token, so the two cannot drift
// apart. ROW(cublasSgemm, ...) takes the address of
// Java_vexor_vexorlinalg_VexorLinalg_cublasSgemmNative, and a routine that the JNI header does not
// declare stops the build.
#define ROW(routine, params, format) \
    RoutineRow { #routine, params, format, entry < &Java_vexor_vexorlinalg_VexorLinalg_##routine##Native>() }

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoutineRow. Without it a failing row would be shown as raw bytes instead of by its routine name.
void PrintTo(const RoutineRow& row, std::ostream* os) { *os << row.routine; }

// ---- the tables --------------------------------------------------------------------------------

const RoutineRow level3Rows[] = {
    ROW(cublasSgemm,
        "char transa, char transb, int m, int n, int k, float alpha, Pointer A, int lda, Pointer B, int ldb, "
        "float beta, Pointer C, int ldc",
        "Executing cublasSgemm(%c, %c, %d, %d, %d, %f, '%s', %d, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasDgemm,
        "char transa, char transb, int m, int n, int k, double alpha, Pointer A, int lda, Pointer B, int "
        "ldb, double beta, Pointer C, int ldc",
        "Executing cublasDgemm(%c, %c, %d, %d, %d, %lf, '%s', %d, '%s', %d, %lf, '%s', %d)\n"),
    ROW(cublasCgemm,
        "char transa, char transb, int m, int n, int k, cuComplex alpha, Pointer A, int lda, Pointer B, int "
        "ldb, cuComplex beta, Pointer C, int ldc",
        "Executing cublasCgemm(%c, %c, %d, %d, %d, [%f,%f], '%s', %d, '%s', %d, [%f,%f], '%s', %d)\n"),
    ROW(cublasZgemm,
        "char transa, char transb, int m, int n, int k, cuDoubleComplex alpha, Pointer A, int lda, Pointer "
        "B, int ldb, cuDoubleComplex beta, Pointer C, int ldc",
        "Executing cublasZgemm(%c, %c, %d, %d, %d, [%lf,%lf], '%s', %d, '%s', %d, [%lf,%lf], '%s', %d)\n"),
    ROW(cublasSsymm,
        "char side, char uplo, int m, int n, float alpha, Pointer A, int lda, Pointer B, int ldb, float "
        "beta, Pointer C, int ldc",
        "Executing cublasSsymm(%c, %c, %d, %d, %f, '%s', %d, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasDsymm,
        "char side, char uplo, int m, int n, double alpha, Pointer A, int lda, Pointer B, int ldb, double "
        "beta, Pointer C, int ldc",
        "Executing cublasDsymm(%c, %c, %d, %d, %lf, '%s', %d, '%s', %d, %lf, '%s', %d)\n"),
    ROW(cublasSsyrk,
        "char uplo, char trans, int n, int k, float alpha, Pointer A, int lda, float beta, Pointer C, int "
        "ldc",
        "Executing cublasSsyrk(%c, %c, %d, %d, %f, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasDsyrk,
        "char uplo, char trans, int n, int k, double alpha, Pointer A, int lda, double beta, Pointer C, int "
        "ldc",
        "Executing cublasDsyrk(%c, %c, %d, %d, %lf, '%s', %d, %lf, '%s', %d)\n"),
    ROW(cublasZsyrk,
        "char uplo, char trans, int n, int k, cuDoubleComplex alpha, Pointer A, int lda, cuDoubleComplex "
        "beta, Pointer C, int ldc",
        "Executing cublasZsyrk(%c, %c, %d, %d, [%lf,%lf], '%s', %d, [%lf,%lf], '%s', %d)\n"),
    ROW(cublasSsyr2k,
        "char uplo, char trans, int n, int k, float alpha, Pointer A, int lda, Pointer B, int ldb, float "
        "beta, Pointer C, int ldc",
        "Executing cublasSsyr2k(%c, %c, %d, %d, %f, '%s', %d, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasDsyr2k,
        "char uplo, char trans, int n, int k, double alpha, Pointer A, int lda, Pointer B, int ldb, double "
        "beta, Pointer C, int ldc",
        "Executing cublasDsyr2k(%c, %c, %d, %d, %lf, '%s', %d, '%s', %d, %lf, '%s', %d)\n"),
    ROW(cublasStrmm,
        "char side, char uplo, char transa, char diag, int m, int n, float alpha, Pointer A, int lda, "
        "Pointer B, int ldb",
        "Executing cublasStrmm(%c, %c, %c, %c, %d, %d, %f, '%s', %d, '%s', %d)\n"),
    ROW(cublasDtrmm,
        "char side, char uplo, char transa, char diag, int m, int n, double alpha, Pointer A, int lda, "
        "Pointer B, int ldb",
        "Executing cublasDtrmm(%c, %c, %c, %c, %d, %d, %lf, '%s', %d, '%s', %d)\n"),
    ROW(cublasStrsm,
        "char side, char uplo, char transa, char diag, int m, int n, float alpha, Pointer A, int lda, "
        "Pointer B, int ldb",
        "Executing cublasStrsm(%c, %c, %c, %c, %d, %d, %f, '%s', %d, '%s', %d)\n"),
    ROW(cublasDtrsm,
        "char side, char uplo, char transa, char diag, int m, int n, double alpha, Pointer A, int lda, "
        "Pointer B, int ldb",
        "Executing cublasDtrsm(%c, %c, %c, %c, %d, %d, %lf, '%s', %d, '%s', %d)\n"),
    ROW(cublasZtrsm,
        "char side, char uplo, char transa, char diag, int m, int n, cuDoubleComplex alpha, Pointer A, int "
        "lda, Pointer B, int ldb",
        "Executing cublasZtrsm(%c, %c, %c, %c, %d, %d, [%lf,%lf], '%s', %d, '%s', %d)\n"),
};

// A packed matrix AP has no leading dimension after it, which is why cublasSspmv has two '%s'
// directives in a row. In the rank updates (ger, syr, spr) the vectors come before the matrix, so
// with everything null it is 'x' that gets reported and not 'A'.
const RoutineRow level2Rows[] = {
    ROW(cublasSgemv,
        "char trans, int m, int n, float alpha, Pointer A, int lda, Pointer x, int incx, float beta, Pointer "
        "y, int incy",
        "Executing cublasSgemv(%c, %d, %d, %f, '%s', %d, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasSgbmv,
        "char trans, int m, int n, int kl, int ku, float alpha, Pointer A, int lda, Pointer x, int incx, "
        "float beta, Pointer y, int incy",
        "Executing cublasSgbmv(%c, %d, %d, %d, %d, %f, '%s', %d, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasSsymv,
        "char uplo, int n, float alpha, Pointer A, int lda, Pointer x, int incx, float beta, Pointer y, int "
        "incy",
        "Executing cublasSsymv(%c, %d, %f, '%s', %d, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasSsbmv,
        "char uplo, int n, int k, float alpha, Pointer A, int lda, Pointer x, int incx, float beta, Pointer "
        "y, int incy",
        "Executing cublasSsbmv(%c, %d, %d, %f, '%s', %d, '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasSspmv,
        "char uplo, int n, float alpha, Pointer AP, Pointer x, int incx, float beta, Pointer y, int incy",
        "Executing cublasSspmv(%c, %d, %f, '%s', '%s', %d, %f, '%s', %d)\n"),
    ROW(cublasStrmv, "char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x, int incx",
        "Executing cublasStrmv(%c, %c, %c, %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasStbmv,
        "char uplo, char trans, char diag, int n, int k, Pointer A, int lda, Pointer x, int incx",
        "Executing cublasStbmv(%c, %c, %c, %d, %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasStpmv, "char uplo, char trans, char diag, int n, Pointer AP, Pointer x, int incx",
        "Executing cublasStpmv(%c, %c, %c, %d, '%s', '%s', %d)\n"),
    ROW(cublasStrsv, "char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x, int incx",
        "Executing cublasStrsv(%c, %c, %c, %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasStbsv,
        "char uplo, char trans, char diag, int n, int k, Pointer A, int lda, Pointer x, int incx",
        "Executing cublasStbsv(%c, %c, %c, %d, %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasStpsv, "char uplo, char trans, char diag, int n, Pointer AP, Pointer x, int incx",
        "Executing cublasStpsv(%c, %c, %c, %d, '%s', '%s', %d)\n"),
    ROW(cublasSger, "int m, int n, float alpha, Pointer x, int incx, Pointer y, int incy, Pointer A, int lda",
        "Executing cublasSger(%d, %d, %f, '%s', %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasSsyr, "char uplo, int n, float alpha, Pointer x, int incx, Pointer A, int lda",
        "Executing cublasSsyr(%c, %d, %f, '%s', %d, '%s', %d)\n"),
    ROW(cublasSspr, "char uplo, int n, float alpha, Pointer x, int incx, Pointer AP",
        "Executing cublasSspr(%c, %d, %f, '%s', %d, '%s')\n"),
    ROW(cublasSsyr2,
        "char uplo, int n, float alpha, Pointer x, int incx, Pointer y, int incy, Pointer A, int lda",
        "Executing cublasSsyr2(%c, %d, %f, '%s', %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasSspr2, "char uplo, int n, float alpha, Pointer x, int incx, Pointer y, int incy, Pointer AP",
        "Executing cublasSspr2(%c, %d, %f, '%s', %d, '%s', %d, '%s')\n"),
    ROW(cublasDgemv,
        "char trans, int m, int n, double alpha, Pointer A, int lda, Pointer x, int incx, double beta, "
        "Pointer y, int incy",
        "Executing cublasDgemv(%c, %d, %d, %lf, '%s', %d, '%s', %d, %lf, '%s', %d)\n"),
    ROW(cublasDtrsv, "char uplo, char trans, char diag, int n, Pointer A, int lda, Pointer x, int incx",
        "Executing cublasDtrsv(%c, %c, %c, %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasDger,
        "int m, int n, double alpha, Pointer x, int incx, Pointer y, int incy, Pointer A, int lda",
        "Executing cublasDger(%d, %d, %lf, '%s', %d, '%s', %d, '%s', %d)\n"),
    ROW(cublasDsyr, "char uplo, int n, double alpha, Pointer x, int incx, Pointer A, int lda",
        "Executing cublasDsyr(%c, %d, %lf, '%s', %d, '%s', %d)\n"),
    ROW(cublasZgemv,
        "char trans, int m, int n, cuDoubleComplex alpha, Pointer A, int lda, Pointer x, int incx, "
        "cuDoubleComplex beta, Pointer y, int incy",
        "Executing cublasZgemv(%c, %d, %d, [%lf,%lf], '%s', %d, '%s', %d, [%lf,%lf], '%s', %d)\n"),
};

// The six cublasI routines at the top are the only rows in all the tables that return a value. In
// cublasCrotg the complex number cb is a Java object standing between Pointers, so the null checks
// must go pca, cb, psc, pcs.
const RoutineRow level1Rows[] = {
    ROW(cublasIsamax, "int n, Pointer x, int incx", "Executing cublasIsamax(%d, '%s', %d)\n"),
    ROW(cublasIsamin, "int n, Pointer x, int incx", "Executing cublasIsamin(%d, '%s', %d)\n"),
    ROW(cublasIdamax, "int n, Pointer x, int incx", "Executing cublasIdamax(%d, '%s', %d)\n"),
    ROW(cublasIdamin, "int n, Pointer x, int incx", "Executing cublasIdamin(%d, '%s', %d)\n"),
    ROW(cublasIcamax, "int n, Pointer x, int incx", "Executing cublasIcamax(%d, '%s', %d)\n"),
    ROW(cublasIcamin, "int n, Pointer x, int incx", "Executing cublasIcamin(%d, '%s', %d)\n"),
    ROW(cublasSswap, "int n, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasSswap(%d, '%s', %d, '%s', %d)\n"),
    ROW(cublasDswap, "int n, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasDswap(%d, '%s', %d, '%s', %d)\n"),
    ROW(cublasCswap, "int n, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasCswap(%d, '%s', %d, '%s', %d)\n"),
    ROW(cublasScopy, "int n, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasScopy(%d, '%s', %d, '%s', %d)\n"),
    ROW(cublasDcopy, "int n, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasDcopy(%d, '%s', %d, '%s', %d)\n"),
    ROW(cublasCcopy, "int n, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasCcopy(%d, '%s', %d, '%s', %d)\n"),
    ROW(cublasSscal, "int n, float alpha, Pointer x, int incx", "Executing cublasSscal(%d, %f, '%s', %d)\n"),
    ROW(cublasDscal, "int n, double alpha, Pointer x, int incx",
        "Executing cublasDscal(%d, %lf, '%s', %d)\n"),
    ROW(cublasCscal, "int n, cuComplex alpha, Pointer x, int incx",
        "Executing cublasCscal(%d, [%f,%f], '%s', %d)\n"),
    ROW(cublasCsscal, "int n, float alpha, Pointer x, int incx",
        "Executing cublasCsscal(%d, %f, '%s', %d)\n"),
    ROW(cublasZscal, "int n, cuDoubleComplex alpha, Pointer x, int incx",
        "Executing cublasZscal(%d, [%lf,%lf], '%s', %d)\n"),
    ROW(cublasSaxpy, "int n, float alpha, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasSaxpy(%d, %f, '%s', %d, '%s', %d)\n"),
    ROW(cublasDaxpy, "int n, double alpha, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasDaxpy(%d, %lf, '%s', %d, '%s', %d)\n"),
    ROW(cublasCaxpy, "int n, cuComplex alpha, Pointer x, int incx, Pointer y, int incy",
        "Executing cublasCaxpy(%d, [%f,%f], '%s', %d, '%s', %d)\n"),
    ROW(cublasSrot, "int n, Pointer x, int incx, Pointer y, int incy, float c, float s",
        "Executing cublasSrot(%d, '%s', %d, '%s', %d, %f, %f)\n"),
    ROW(cublasDrot, "int n, Pointer x, int incx, Pointer y, int incy, double c, double s",
        "Executing cublasDrot(%d, '%s', %d, '%s', %d, %lf, %lf)\n"),
    ROW(cublasCsrot, "int n, Pointer x, int incx, Pointer y, int incy, float c, float s",
        "Executing cublasCsrot(%d, '%s', %d, '%s', %d, %f, %f)\n"),
    ROW(cublasCrot, "int n, Pointer x, int incx, Pointer y, int incy, float c, cuComplex s",
        "Executing cublasCrot(%d, '%s', %d, '%s', %d, %f, [%f,%f])\n"),
    ROW(cublasSrotg, "Pointer sa, Pointer sb, Pointer sc, Pointer ss",
        "Executing cublasSrotg('%s', '%s', '%s', '%s')\n"),
    ROW(cublasDrotg, "Pointer sa, Pointer sb, Pointer sc, Pointer ss",
        "Executing cublasDrotg('%s', '%s', '%s', '%s')\n"),
    ROW(cublasCrotg, "Pointer pca, cuComplex cb, Pointer psc, Pointer pcs",
        "Executing cublasCrotg('%s', [%f,%f], '%s', '%s')\n"),
};

// Java arrays are traced by content and not by name. For cublasSrotmg the walk passes the cells 1,
// 2 and 3, then sy1 = 3.5, then the five elements of sparam. The expected line holds the values as
// they were passed in, so the trace has to show them as they were before the routine stores its
// results.
const RoutineRow rotationRows[] = {
    ROW(cublasSrotm, "int n, Pointer x, int incx, Pointer y, int incy, float[] sparam",
        "Executing cublasSrotm(%d, '%s', %d, '%s', %d, [%f, %f, %f, %f, %f])\n"),
    ROW(cublasDrotm, "int n, Pointer x, int incx, Pointer y, int incy, double[] sparam",
        "Executing cublasDrotm(%d, '%s', %d, '%s', %d, [%lf, %lf, %lf, %lf, %lf])\n"),
    ROW(cublasSrotmg, "float[] sd1, float[] sd2, float[] sx1, float sy1, float[] sparam",
        "Executing cublasSrotmg(%f, %f, %f, %f, [%f, %f, %f, %f, %f])\n"),
    ROW(cublasDrotmg, "double[] sd1, double[] sd2, double[] sx1, double sy1, double[] sparam",
        "Executing cublasDrotmg(%lf, %lf, %lf, %lf, [%lf, %lf, %lf, %lf, %lf])\n"),
};

// ---- the walk ----------------------------------------------------------------------------------

struct Param {
    // The Java type as written in the table, with "[]" kept for arrays.
    std::string type;
    std::string name;
    // Everything outside these four primitives counts as an object and is expected to be
    // null-checked, arrays and complex values included. Another primitive such as long would have
    // to be added here and in jniTypeOf.
    bool isObject() const { return type != "char" && type != "int" && type != "float" && type != "double"; }
};

// Splits at the commas and then at white space, so "int m, int n" gives {int, m} and {int, n}.
// Table strings broken over several source lines are joined by the compiler first; the blank at
// the break must be kept, or a type and its name would run together. An empty list gives no
// parameters.
std::vector<Param> parse(const char* list) {
    std::vector<Param> params;
    std::stringstream in(list);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        std::stringstream words(piece);
        Param p;
        words >> p.type >> p.name;
        params.push_back(p);
    }
    return params;
}

// Derives the expected type from the Java side alone, without looking at the C++ function, so that
// the signature test compares two independent sources.
std::string jniTypeOf(const std::string& javaType) {
    if (javaType == "char" || javaType == "int" || javaType == "float" || javaType == "double")
        return "j" + javaType;
    if (javaType == "float[]") return "jfloatArray";
    if (javaType == "double[]") return "jdoubleArray";
    return "jobject";  // Pointer, cuComplex, cuDoubleComplex
}

// Fills a printf format one directive at a time with the given values, as printf would.
using Item = std::variant<int, double, std::string>;
// With the format "%d, '%s'" and the items 2 and "x" the result is "2, 'x'". Each '%' must begin a
// directive that ends in c, d, f or s; a literal "%%" is not supported.
std::string fill(const std::string& format, const std::vector<Item>& items) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%') {
            out += format[at];
            continue;
        }
        // Searching for the conversion letter skips length modifiers, since 'l' is not in the set.
        // "%lf" is cut out as three characters and "%d" as two.
        std::size_t end = format.find_first_of("cdfs", at);
        std::string directive = format.substr(at, end - at + 1);
        char text[128];
        // A format with more directives than there are items makes at() throw. The opposite case,
        // items left over, is caught by the check after the loop.
        const Item& item = items.at(next++);
        // snprintf cannot check its arguments, so the item's type has to suit the directive: int
        // for %c and %d, double for %f and %lf, a string for %s. The items built in arguments()
        // follow this as long as a row's format and parameter list agree.
        if (auto* i = std::get_if<int>(&item))
            std::snprintf(text, sizeof text, directive.c_str(), *i);
        else if (auto* d = std::get_if<double>(&item))
            std::snprintf(text, sizeof text, directive.c_str(), *d);
        else
            std::snprintf(text, sizeof text, directive.c_str(), std::get<std::string>(item).c_str());
        out += text;
        // Stops on the conversion letter; the loop's own increment then steps past it.
        at = end;
    }
    EXPECT_EQ(next, items.size()) << format;
    return out;
}

// Gives every row live device memory, so that the trace test can really run its routine. The three
// tests below are repeated for each row of the four tables, with a fresh setup each time.
class RoutineRows : public LinalgTest, public ::testing::WithParamInterface<RoutineRow> {
protected:
    // The Pointer arguments, handed out in order by arguments(). Four is the most any row needs
    // (cublasSrotg and cublasDrotg), so no two parameters of one call share an allocation.
    std::vector<jobject> device;

    // A failed ASSERT here skips the test body, but GoogleTest still calls TearDown, which frees
    // whatever has been put into the list by then.
    void SetUp() override {
        LinalgTest::SetUp();
        ASSERT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasInitNative(env, nullptr), 0);
        for (int i = 0; i < 4; ++i) {
            device.push_back(vexortest::newPointer(env));
            // Each block holds 4096 elements of 16 bytes, 65536 bytes in all. The sizes produced
            // by arguments() stay far below that: in cublasZgemm ldc is 14 and n is 5, so C covers
            // at most 70 elements of 16 bytes, or 1120 bytes.
            ASSERT_EQ(
                Java_vexor_vexorlinalg_VexorLinalg_cublasAllocNative(env, nullptr, 4096, 16, device.back()),
                0);
        }
    }
    void TearDown() override {
        // The tests change the log level, which outlives a single test, so it is set back before
        // the frees and before the next test.
        Logger::setLogLevel(LEVEL_ERRORS);
        for (jobject p : device) Java_vexor_vexorlinalg_VexorLinalg_cublasFreeNative(env, nullptr, p);
        // Reading the CUBLAS error also resets it. An error recorded by one row's call would
        // otherwise turn up in a later test that expects CUBLAS_STATUS_SUCCESS.
        cublasGetError();
        LinalgTest::TearDown();
    }

    // Creates a Java complex object and sets its fields directly. Only the first letter of sig
    // matters: 'F' writes float fields, anything else double fields. It must match the declared
    // field type of the class, because GetFieldID looks a field up by both name and type.
    jobject complex(const char* cls, const char* sig, double x, double y) {
        jobject value = vexortest::newObject(env, cls);
        jclass c = env->GetObjectClass(value);
        if (sig[0] == 'F') {
            env->SetFloatField(value, env->GetFieldID(c, "x", "F"), static_cast<float>(x));
            env->SetFloatField(value, env->GetFieldID(c, "y", "F"), static_cast<float>(y));
        } else {
            env->SetDoubleField(value, env->GetFieldID(c, "x", "D"), x);
            env->SetDoubleField(value, env->GetFieldID(c, "y", "D"), y);
        }
        return value;
    }

    // Distinct values in every place, so that a value in the wrong place shows in the trace;
    // objects from index `nullFrom` on are null. `items` receives the trace's values.
    std::vector<Value> arguments(const std::vector<Param>& params, std::size_t nullFrom,
                                 std::vector<Item>* items = nullptr) {
        std::vector<Value> values;
        // Counts Pointer parameters only, so the first Pointer gets device[0] wherever it stands
        // in the list.
        std::size_t pointers = 0;
        // k is the position in the Java parameter list. Most values are derived from it, and it is
        // also what nullFrom is compared with.
        for (std::size_t k = 0; k < params.size(); ++k) {
            const Param& p = params[k];
            Value v;
            std::vector<Item> traced;
            if (p.type == "char") {
                // transb differs from transa so that swapped gemm flags show in the trace. In the
                // trmm and trsm rows the four flags become R, L, N, U, which are all different.
                v.c = p.name == "transb" ? 'T'
                      : p.name == "uplo" ? 'L'
                      : p.name == "side" ? 'R'
                      : p.name == "diag" ? 'U'
                                         : 'N';
                // Kept as an int because that is what %c reads from a variadic call.
                traced = {static_cast<int>(v.c)};
            } else if (p.type == "int") {
                // Increments are 1 at even and 2 at odd positions, which keeps the vectors short.
                // Other ints are 2 + k and grow along the list, so a leading dimension is larger
                // than each size before it: in cublasSgemm m, n, k are 4, 5, 6 and lda is 9. The
                // search from position 0 with rfind is a test for the prefix "inc".
                v.i = p.name.rfind("inc", 0) == 0 ? static_cast<jint>(1 + k % 2) : static_cast<jint>(2 + k);
                traced = {v.i};
            } else if (p.type == "float") {
                // In cublasSgemm this makes alpha 5.5 and beta 10.5. Halves are exact in float, so
                // widening to double for the trace changes no digit. The double rows use quarters
                // instead, giving alpha 5.25 in cublasDgemm.
                v.f = 0.5f + static_cast<float>(k);
                traced = {static_cast<double>(v.f)};
            } else if (p.type == "double") {
                v.d = 0.25 + static_cast<double>(k);
                traced = {v.d};
            } else if (p.type == "Pointer") {
                v.o = device.at(pointers++ % device.size());
                // The trace shows a Pointer by its parameter name, so the expected text does not
                // depend on any address.
                traced = {p.name};
            } else if (p.type == "cuComplex") {
                // The two parts differ in size and in sign, so exchanging them shows. In
                // cublasCgemm alpha stands at index 5 and is traced as [5.500000,-5.750000]; in
                // cublasZgemm it is [5.125000,-5.375000]. All these fractions are exact in binary
                // and fit the six decimals printed.
                v.o = complex("vexor/vexorlinalg/cuComplex", "F", k + 0.5, -(k + 0.75));
                traced = {k + 0.5, -(k + 0.75)};
            } else if (p.type == "cuDoubleComplex") {
                v.o = complex("vexor/vexorlinalg/cuDoubleComplex", "D", k + 0.125, -(k + 0.375));
                traced = {k + 0.125, -(k + 0.375)};
            } else {
                // A rotation's parameter array (flag -1: the full matrix) or a one-element cell.
                std::vector<double> elements = p.name == "sparam"
                                                   ? std::vector<double>{-1, 0.5, -0.25, 0.75, 1.5}
                                                   : std::vector<double>{1.0 + k};
                jsize n = static_cast<jsize>(elements.size());
                if (p.type == "float[]") {
                    jfloatArray array = env->NewFloatArray(n);
                    // The elements are held as double, so each one has to be narrowed before it
                    // goes into a float array. The double branch can copy the whole vector at
                    // once.
                    for (jsize e = 0; e < n; ++e) {
                        jfloat f = static_cast<jfloat>(elements[e]);
                        env->SetFloatArrayRegion(array, e, 1, &f);
                    }
                    v.o = array;
                } else {
                    jdoubleArray array = env->NewDoubleArray(n);
                    env->SetDoubleArrayRegion(array, 0, n, elements.data());
                    v.o = array;
                }
                // One item per element, to match the five directives for sparam and the single one
                // for a cell.
                traced.assign(elements.begin(), elements.end());
            }
            // Applied after the value is built, so every object from nullFrom on is null and not
            // just one. Passing params.size() leaves all objects in place.
            if (p.isObject() && k >= nullFrom) v.o = nullptr;
            values.push_back(v);
            if (items != nullptr) items->insert(items->end(), traced.begin(), traced.end());
        }
        return values;
    }
};

// Compares the whole list, so a missing, extra or exchanged parameter fails here even when a call
// through invoke() would still go through.
TEST_P(RoutineRows, ExportsTheJavaSignature) {
    const RoutineRow& row = GetParam();
    std::vector<std::string> expected = {std::string(row.routine).find("cublasI") == 0 ? "jint" : "void"};
    for (const Param& p : parse(row.params)) expected.push_back(jniTypeOf(p.type));
    EXPECT_EQ(row.entry.signature(), expected);
}

TEST_P(RoutineRows, FirstNullObjectInParameterOrderRaisesAndNothingRuns) {
    const RoutineRow& row = GetParam();
    std::vector<Param> params = parse(row.params);
    Logger::setLogLevel(LEVEL_MEMORY);
    // Each round makes one more leading object valid. For cublasSaxpy, k = 2 passes both x and y
    // as null and must name 'x'; k = 4 passes only y as null and must name 'y'. This proves the
    // order of the checks as well as their presence.
    for (std::size_t k = 0; k < params.size(); ++k) {
        if (!params[k].isObject()) continue;
        std::vector<Value> values = arguments(params, k);
        // An arbitrary nonzero marker. If the failing call stored any other status, the comparison
        // at the end of the round would show it.
        vexorLinalgStatus = 5;
        StdoutCapture out;
        EXPECT_EQ(row.entry.call(env, values), 0);
        // No output at all means that the null check comes before the trace line.
        EXPECT_EQ(out.text(), "") << params[k].name;
        // The exception has to be taken before the next round, since most JNI functions, including
        // those that create the next arguments, must not be called while one is pending.
        vexortest::PendingException thrown = vexortest::takeException(env);
        EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
        EXPECT_EQ(thrown.message, "Parameter '" + params[k].name + "' is null for " + row.routine);
        EXPECT_EQ(vexorLinalgStatus, 5);
    }
}

TEST_P(RoutineRows, TracesItsCallAtLevelThreeOnly) {
    const RoutineRow& row = GetParam();
    std::vector<Param> params = parse(row.params);
    std::vector<Item> items;
    std::vector<Value> values = arguments(params, params.size(), &items);
    vexorLinalgStatus = 5;
    Logger::setLogLevel(LEVEL_CALLS);
    StdoutCapture traced;
    row.entry.call(env, values);
    // The entire output is compared, so a second line or a missing newline fails too.
    EXPECT_EQ(traced.text(), fill(row.format, items));
    // The same call one level lower must print nothing, which pins the trace to level 3 from
    // below.
    Logger::setLogLevel(static_cast<LogLevel>(2));
    StdoutCapture quiet;
    row.entry.call(env, values);
    EXPECT_EQ(quiet.text(), "");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(vexorLinalgStatus, 5);  // a routine call leaves the pending status alone
}

// ValuesIn reads the whole array, so a routine added to a table is tested without any change here.
// The sixteen rows of this table make 48 tests.
INSTANTIATE_TEST_SUITE_P(Level3, RoutineRows, ::testing::ValuesIn(level3Rows));
INSTANTIATE_TEST_SUITE_P(Level2, RoutineRows, ::testing::ValuesIn(level2Rows));
INSTANTIATE_TEST_SUITE_P(Level1, RoutineRows, ::testing::ValuesIn(level1Rows));
INSTANTIATE_TEST_SUITE_P(ModifiedRotations, RoutineRows, ::testing::ValuesIn(rotationRows));

// ---- what reaches CUBLAS -------------------------------------------------------------------------

class RoutineArguments : public DeviceMemoryTest<64> {
protected:
    // Returns a new Pointer with the same base address as `device` and a separate byte offset,
    // leaving `device` itself unchanged. Offsets are in bytes: at(16) is float number 4.
    jobject at(jlong byteOffset) {
        return vexortest::newPointer(env, vexortest::getLongField(env, device, "nativePointer"), byteOffset);
    }
};

TEST_F(RoutineArguments, CharAbove255ArrivesAsItsLow8Bits) {
    // A = [1 2; 3 4] at 0, B = I at 4, C at 8: with U+0154 ('T' in its low bits) C = A^T.
    float values[8] = {1, 3, 2, 4, 1, 0, 0, 1};
    // CUBLAS stores matrices by columns, so 1, 3, 2, 4 is the matrix with the rows 1 2 and 3 4.
    for (int i = 0; i < 8; ++i) deviceFloats()[i] = values[i];
    Logger::setLogLevel(LEVEL_CALLS);
    StdoutCapture out;
    // 0x0154 cut to 8 bits is 0x54, the letter 'T'. The byte offsets 0, 16 and 32 are the floats
    // 0, 4 and 8. Beta is 0, so what C held before does not enter the result.
    Java_vexor_vexorlinalg_VexorLinalg_cublasSgemmNative(env, nullptr, 0x0154, 'N', 2, 2, 2, 1.0f, at(0), 2,
                                                         at(16), 2, 0.0f, at(32), 2);
    EXPECT_EQ(out.text(),
              "Executing cublasSgemm(T, N, 2, 2, 2, 1.000000, 'A', 2, 'B', 2, 0.000000, 'C', 2)\n");
    // The transposed matrix has the rows 1 3 and 2 4, which reads 1, 2, 3, 4 by columns. Without
    // the transposition it would be 1, 3, 2, 4, so the result shows which flag CUBLAS received and
    // not merely what was traced.
    EXPECT_EQ(std::vector<float>(deviceFloats() + 8, deviceFloats() + 12), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(cublasGetError(), CUBLAS_STATUS_SUCCESS);
}

TEST_F(RoutineArguments, PointerReachesCublasAsItsAddressPlusByteOffset) {
    for (int i = 0; i < 8; ++i) deviceFloats()[i] = static_cast<float>(i);
    Java_vexor_vexorlinalg_VexorLinalg_cublasSscalNative(env, nullptr, 2, 10.0f, at(16), 1);
    // Byte offset 16 selects float 4, and n = 2 scales floats 4 and 5 only. The untouched
    // neighbours show that the offset is neither dropped nor counted in elements.
    EXPECT_EQ(std::vector<float>(deviceFloats(), deviceFloats() + 8), (std::vector<float>{0, 1, 2, 3, 40, 50, 6, 7}));
    // Byte offset 8 starts at float 2, so the four values searched are 2, 3, 40, 50.
    EXPECT_EQ(Java_vexor_vexorlinalg_VexorLinalg_cublasIsamaxNative(env, nullptr, 4, at(8), 1),
              4);  // 1-based: 50
}

}  // namespace
