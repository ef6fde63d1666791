// Fuzzes the BLAS stand-in through its C interface: each input is a sequence of calls of its 77
// functions (allocations and releases, transfers, stopped-library calls and the routines of
// levels 1 to 3) on addresses drawn by the device model. Beside what the sanitizers see, every
// status must be one the interface documents, and memory must change only where the call may
// write (see device_model.h). At the end of each input everything is released and the heap is
// empty.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <vector>

#include "cublas.h"
#include "device_model.h"

namespace vexorfuzz {
namespace {

using Cx = cuComplex;
using Zx = cuDoubleComplex;

constexpr int kCallsPerInput = 48;
constexpr size_t kHostBytes = 1 << 20;  // largest host buffer a transfer gets

inline bool isZero(float v) { return v == 0.0f; }
inline bool isZero(double v) { return v == 0.0; }
inline bool isZero(Cx v) { return v.x == 0.0f && v.y == 0.0f; }
inline bool isZero(Zx v) { return v.x == 0.0 && v.y == 0.0; }
inline bool isOne(float v) { return v == 1.0f; }
inline bool isOne(double v) { return v == 1.0; }
inline bool isOne(Cx v) { return v.x == 1.0f && v.y == 0.0f; }
inline bool isOne(Zx v) { return v.x == 1.0 && v.y == 0.0; }

template <class T>
T scalar(FuzzInput& in) {
    if constexpr (std::is_same_v<T, Cx> || std::is_same_v<T, Zx>) {
        using R = decltype(T{}.x);
        R re = static_cast<R>(in.real());
        return {re, in.oneIn(2) ? R(0) : static_cast<R>(in.real())};
    } else {
        return static_cast<T>(in.real());
    }
}

constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool transposes(char trans) { return upper(trans) == 'T' || upper(trans) == 'C'; }
inline long long orderOf(char side, int m, int n) { return upper(side) == 'R' ? n : m; }

// The input's draws, where a stride or a leading dimension now and then is one whose offsets
// pass INT_MAX in OpenBLAS's 32-bit arithmetic for a few elements or columns (the stand-in
// refuses such operands). Those come in place of one rare draw each (a stride of 8, a leading
// dimension of 2^16), so that other inputs decode as before.
class BlasInput : public FuzzInput {
public:
    using FuzzInput::FuzzInput;

    int stride() {
        int inc = FuzzInput::stride();
        static constexpr int kWide[] = {8,       (1 << 30) + 1, -((1 << 30) + 1),
                                        1 << 30, (1 << 29) + 1, -((1 << 29) + 1)};
        return inc == 8 ? pick(kWide) : inc;
    }

    int leading(long long rows) {
        int ld = FuzzInput::leading(rows);
        static constexpr int kWide[] = {1 << 16, (1 << 30) + 1, (1 << 29) + 1, INT_MAX / 3};
        return ld == (1 << 16) && rows != (1 << 16) ? pick(kWide) : ld;
    }
};

struct Session {
    Session(const uint8_t* data, size_t size) : in(data, size) {}
    BlasInput in;
    DeviceModel heap;
    bool started = true;
};

// Runs a routine, which returns nothing, and reads its outcome with cublasGetError. Level 1
// refuses no argument (`refuses` false); levels 2 and 3 and the host-scalar routines may.
template <class Call>
void routine(Session& s, Probe& p, Call&& run, bool works, bool inputsRead, bool refuses) {
    p.call(run);
    cublasStatus status = cublasGetError();
    if (!s.started) {
        expect(status == CUBLAS_STATUS_NOT_INITIALIZED, p.name(), "ran while the library was stopped");
    } else {
        expect(status == CUBLAS_STATUS_SUCCESS || status == CUBLAS_STATUS_EXECUTION_FAILED ||
                   (refuses && status == CUBLAS_STATUS_INVALID_VALUE),
               p.name(), "recorded a status outside the documented set");
    }
    p.verify(status == CUBLAS_STATUS_SUCCESS, works, inputsRead);
    expect(cublasGetError() == CUBLAS_STATUS_SUCCESS, p.name(), "cublasGetError did not reset the error");
}

// ---- Level 1 ----

// With both strides zero any n fits one element each and the call is a loop of n steps; n is
// held to 2^20 then, so that an input stays quick (INT_MAX would add time, not checks).
int pairCount(BlasInput& in, int* incx, int* incy) {
    int n = in.count();
    *incx = in.stride();
    *incy = in.stride();
    return *incx == 0 && *incy == 0 ? std::min(n, 1 << 20) : n;
}

template <class T>
void indexSearch(Session& s, const char* name, int (*f)(int, const T*, int)) {
    int n = s.in.count(), incx = s.in.stride();
    Probe p(s.heap, s.in, name, s.started);
    const T* x = p.vector<T>(n, incx, Role::input);
    int index = -1;
    routine(
        s, p, [&] { index = f(n, x, incx); }, n > 0 && incx > 0, true, false);
    expect(index >= 0 && index <= std::max(n, 0), name, "index outside [0, n]");
}

template <class T>
void axpy(Session& s, const char* name, void (*f)(int, T, const T*, int, T*, int)) {
    int incx, incy, n = pairCount(s.in, &incx, &incy);
    T alpha = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* x = p.vector<T>(n, incx, Role::input);
    T* y = p.vector<T>(n, incy, Role::output);
    routine(
        s, p, [&] { f(n, alpha, x, incx, y, incy); }, n > 0 && !isZero(alpha), true, false);
}

// copy (x read) and swap (x written), with any trailing scalars of a rotation.
template <class T, class X, class... Scalars>
void pairwise(Session& s, const char* name, void (*f)(int, X*, int, T*, int, Scalars...)) {
    int incx, incy, n = pairCount(s.in, &incx, &incy);
    std::tuple<Scalars...> scalars{scalar<Scalars>(s.in)...};
    Probe p(s.heap, s.in, name, s.started);
    X* x = p.vector<T>(n, incx, std::is_const_v<X> ? Role::input : Role::output);
    T* y = p.vector<T>(n, incy, Role::output);
    routine(
        s, p, [&] { std::apply([&](Scalars... c) { f(n, x, incx, y, incy, c...); }, scalars); }, n > 0, true,
        false);
}

template <class T, class S>
void scal(Session& s, const char* name, void (*f)(int, S, T*, int)) {
    int n = s.in.count(), incx = s.in.stride();
    S alpha = scalar<S>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    T* x = p.vector<T>(n, incx, Role::output);
    routine(
        s, p, [&] { f(n, alpha, x, incx); }, n > 0 && incx > 0, true, false);
}

// Host scalars of the rotation constructions: values, or now and then a null pointer.
template <class T>
struct HostScalars {
    explicit HostScalars(FuzzInput& in) {
        for (int i = 0; i < 5; ++i) {
            values[i] = scalar<T>(in);
            pointers[i] = in.oneIn(12) ? nullptr : &values[i];
        }
    }
    T values[5];
    T* pointers[5];
};

template <class T>
void rotg(Session& s, const char* name, void (*f)(T*, T*, T*, T*)) {
    HostScalars<T> h(s.in);
    Probe p(s.heap, s.in, name, s.started);
    routine(
        s, p, [&] { f(h.pointers[0], h.pointers[1], h.pointers[2], h.pointers[3]); }, false, false, true);
}

void crotg(Session& s, const char* name, void (*f)(Cx*, Cx, float*, Cx*)) {
    HostScalars<Cx> h(s.in);
    float c = 0;
    float* pc = s.in.oneIn(12) ? nullptr : &c;
    Probe p(s.heap, s.in, name, s.started);
    routine(
        s, p, [&] { f(h.pointers[0], h.values[1], pc, h.pointers[2]); }, false, false, true);
}

template <class T>
void rotm(Session& s, const char* name, void (*f)(int, T*, int, T*, int, const T*)) {
    int incx, incy, n = pairCount(s.in, &incx, &incy);
    static constexpr T kFlags[] = {-2, -1, 0, 1, 5};
    T param[5] = {s.in.pick(kFlags), scalar<T>(s.in), scalar<T>(s.in), scalar<T>(s.in), scalar<T>(s.in)};
    const T* pp = s.in.oneIn(12) ? nullptr : param;
    Probe p(s.heap, s.in, name, s.started);
    T* x = p.vector<T>(n, incx, Role::output);
    T* y = p.vector<T>(n, incy, Role::output);
    bool works = n > 0 && pp != nullptr && param[0] != -2;
    routine(
        s, p, [&] { f(n, x, incx, y, incy, pp); }, works, true, true);
}

template <class T>
void rotmg(Session& s, const char* name, void (*f)(T*, T*, T*, const T*, T*)) {
    HostScalars<T> h(s.in);
    T param[5] = {};
    T* pp = s.in.oneIn(12) ? nullptr : param;
    Probe p(s.heap, s.in, name, s.started);
    routine(
        s, p, [&] { f(h.pointers[0], h.pointers[1], h.pointers[2], h.pointers[3], pp); }, false, false, true);
}

// ---- Level 2 ----

template <class T>
void gemv(Session& s, const char* name,
          void (*f)(char, int, int, T, const T*, int, const T*, int, T, T*, int)) {
    char trans = s.in.option("NTC");
    int m = s.in.count(), n = s.in.count(), lda = s.in.leading(m), incx = s.in.stride(), incy = s.in.stride();
    T alpha = scalar<T>(s.in), beta = scalar<T>(s.in);
    bool t = transposes(trans);
    Probe p(s.heap, s.in, name, s.started);
    const T* A = p.matrix<T>(m, n, lda, Role::input);
    const T* x = p.vector<T>(t ? m : n, incx, Role::input);
    T* y = p.vector<T>(t ? n : m, incy, Role::output);
    bool works = m > 0 && n > 0 && !(isZero(alpha) && isOne(beta));
    routine(
        s, p, [&] { f(trans, m, n, alpha, A, lda, x, incx, beta, y, incy); }, works, !isZero(alpha), true);
}

template <class T>
void gbmv(Session& s, const char* name,
          void (*f)(char, int, int, int, int, T, const T*, int, const T*, int, T, T*, int)) {
    char trans = s.in.option("NTC");
    int m = s.in.count(), n = s.in.count(), kl = s.in.count(), ku = s.in.count();
    long long band = 1LL + kl + ku;
    int lda = s.in.leading(band), incx = s.in.stride(), incy = s.in.stride();
    T alpha = scalar<T>(s.in), beta = scalar<T>(s.in);
    bool t = transposes(trans);
    Probe p(s.heap, s.in, name, s.started);
    const T* A = p.matrix<T>(band, n, lda, Role::input);
    const T* x = p.vector<T>(t ? m : n, incx, Role::input);
    T* y = p.vector<T>(t ? n : m, incy, Role::output);
    bool works = m > 0 && n > 0 && !(isZero(alpha) && isOne(beta));
    routine(
        s, p, [&] { f(trans, m, n, kl, ku, alpha, A, lda, x, incx, beta, y, incy); }, works, !isZero(alpha),
        true);
}

template <class T>
void ger(Session& s, const char* name, void (*f)(int, int, T, const T*, int, const T*, int, T*, int)) {
    int m = s.in.count(), n = s.in.count(), incx = s.in.stride(), incy = s.in.stride(), lda = s.in.leading(m);
    T alpha = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* x = p.vector<T>(m, incx, Role::input);
    const T* y = p.vector<T>(n, incy, Role::input);
    T* A = p.matrix<T>(m, n, lda, Role::output);
    routine(
        s, p, [&] { f(m, n, alpha, x, incx, y, incy, A, lda); }, m > 0 && n > 0 && !isZero(alpha), true,
        true);
}

// symv, sbmv and spmv: y := alpha A x + beta y over a dense, band or packed symmetric A.
enum class Storage { dense, band, packed };

template <class T>
const T* squareStorage(Probe& p, BlasInput& in, Storage storage, int n, int* k, int* lda) {
    switch (storage) {
        case Storage::dense:
            *lda = in.leading(n);
            return p.matrix<T>(n, n, *lda, Role::input);
        case Storage::band:
            *k = in.count();
            *lda = in.leading(*k + 1LL);
            return p.matrix<T>(*k + 1LL, n, *lda, Role::input);
        case Storage::packed:
            return p.packed<T>(n, Role::input);
    }
    return nullptr;
}

template <class T, class Call>
void symmetricProduct(Session& s, const char* name, Storage storage, Call&& call) {
    char uplo = s.in.option("UL");
    int n = s.in.count(), k = 0, lda = 0;
    T alpha = scalar<T>(s.in), beta = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* A = squareStorage<T>(p, s.in, storage, n, &k, &lda);
    int incx = s.in.stride(), incy = s.in.stride();
    const T* x = p.vector<T>(n, incx, Role::input);
    T* y = p.vector<T>(n, incy, Role::output);
    bool works = n > 0 && !(isZero(alpha) && isOne(beta));
    routine(
        s, p, [&] { call(uplo, n, k, alpha, A, lda, x, incx, beta, y, incy); }, works, !isZero(alpha), true);
}

template <class T>
void symv(Session& s, const char* name, void (*f)(char, int, T, const T*, int, const T*, int, T, T*, int)) {
    symmetricProduct<T>(s, name, Storage::dense,
                        [&](char u, int n, int, T a, const T* A, int lda, const T* x, int incx, T b, T* y,
                            int incy) { f(u, n, a, A, lda, x, incx, b, y, incy); });
}

template <class T>
void sbmv(Session& s, const char* name,
          void (*f)(char, int, int, T, const T*, int, const T*, int, T, T*, int)) {
    symmetricProduct<T>(s, name, Storage::band, f);
}

template <class T>
void spmv(Session& s, const char* name, void (*f)(char, int, T, const T*, const T*, int, T, T*, int)) {
    symmetricProduct<T>(s, name, Storage::packed,
                        [&](char u, int n, int, T a, const T* AP, int, const T* x, int incx, T b, T* y,
                            int incy) { f(u, n, a, AP, x, incx, b, y, incy); });
}

// syr, syr2, spr and spr2: rank-1 and rank-2 updates of a dense or packed triangle.
template <class T, class Call>
void symmetricUpdate(Session& s, const char* name, bool rank2, bool packed, Call&& call) {
    char uplo = s.in.option("UL");
    int n = s.in.count(), incx = s.in.stride(), incy = rank2 ? s.in.stride() : 1;
    int lda = packed ? 0 : s.in.leading(n);
    T alpha = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* x = p.vector<T>(n, incx, Role::input);
    const T* y = rank2 ? p.vector<T>(n, incy, Role::input) : nullptr;
    T* A = packed ? p.packed<T>(n, Role::output) : p.matrix<T>(n, n, lda, Role::output);
    routine(
        s, p, [&] { call(uplo, n, alpha, x, incx, y, incy, A, lda); }, n > 0 && !isZero(alpha), true, true);
}

template <class T>
void syr(Session& s, const char* name, void (*f)(char, int, T, const T*, int, T*, int)) {
    symmetricUpdate<T>(s, name, false, false,
                       [&](char u, int n, T a, const T* x, int incx, const T*, int, T* A, int lda) {
                           f(u, n, a, x, incx, A, lda);
                       });
}

template <class T>
void syr2(Session& s, const char* name, void (*f)(char, int, T, const T*, int, const T*, int, T*, int)) {
    symmetricUpdate<T>(s, name, true, false, f);
}

template <class T>
void spr(Session& s, const char* name, void (*f)(char, int, T, const T*, int, T*)) {
    symmetricUpdate<T>(s, name, false, true,
                       [&](char u, int n, T a, const T* x, int incx, const T*, int, T* AP, int) {
                           f(u, n, a, x, incx, AP);
                       });
}

template <class T>
void spr2(Session& s, const char* name, void (*f)(char, int, T, const T*, int, const T*, int, T*)) {
    symmetricUpdate<T>(s, name, true, true,
                       [&](char u, int n, T a, const T* x, int incx, const T* y, int incy, T* AP, int) {
                           f(u, n, a, x, incx, y, incy, AP);
                       });
}

// Triangular products and solves on a dense, band or packed A.
template <class T, class Call>
void triangularVector(Session& s, const char* name, Storage storage, Call&& call) {
    char uplo = s.in.option("UL"), trans = s.in.option("NTC"), diag = s.in.option("NU");
    int n = s.in.count(), k = 0, lda = 0;
    Probe p(s.heap, s.in, name, s.started);
    const T* A = squareStorage<T>(p, s.in, storage, n, &k, &lda);
    int incx = s.in.stride();
    T* x = p.vector<T>(n, incx, Role::output);
    routine(
        s, p, [&] { call(uplo, trans, diag, n, k, A, lda, x, incx); }, n > 0, true, true);
}

template <class T>
void trmv(Session& s, const char* name, void (*f)(char, char, char, int, const T*, int, T*, int)) {
    triangularVector<T>(s, name, Storage::dense,
                        [&](char u, char t, char d, int n, int, const T* A, int lda, T* x, int incx) {
                            f(u, t, d, n, A, lda, x, incx);
                        });
}

template <class T>
void tbmv(Session& s, const char* name, void (*f)(char, char, char, int, int, const T*, int, T*, int)) {
    triangularVector<T>(s, name, Storage::band, f);
}

template <class T>
void tpmv(Session& s, const char* name, void (*f)(char, char, char, int, const T*, T*, int)) {
    triangularVector<T>(s, name, Storage::packed,
                        [&](char u, char t, char d, int n, int, const T* AP, int, T* x, int incx) {
                            f(u, t, d, n, AP, x, incx);
                        });
}

// ---- Level 3 ----

template <class T>
void gemm(Session& s, const char* name,
          void (*f)(char, char, int, int, int, T, const T*, int, const T*, int, T, T*, int)) {
    char ta = s.in.option("NTC"), tb = s.in.option("NTC");
    int m = s.in.count(), n = s.in.count(), k = s.in.count();
    bool tA = transposes(ta), tB = transposes(tb);
    int lda = s.in.leading(tA ? k : m), ldb = s.in.leading(tB ? n : k), ldc = s.in.leading(m);
    T alpha = scalar<T>(s.in), beta = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* A = tA ? p.matrix<T>(k, m, lda, Role::input) : p.matrix<T>(m, k, lda, Role::input);
    const T* B = tB ? p.matrix<T>(n, k, ldb, Role::input) : p.matrix<T>(k, n, ldb, Role::input);
    T* C = p.matrix<T>(m, n, ldc, Role::output);
    bool works = m > 0 && n > 0 && !((isZero(alpha) || k == 0) && isOne(beta));
    routine(
        s, p, [&] { f(ta, tb, m, n, k, alpha, A, lda, B, ldb, beta, C, ldc); }, works, !isZero(alpha), true);
}

template <class T>
void symm(Session& s, const char* name,
          void (*f)(char, char, int, int, T, const T*, int, const T*, int, T, T*, int)) {
    char side = s.in.option("LR"), uplo = s.in.option("UL");
    int m = s.in.count(), n = s.in.count();
    long long order = orderOf(side, m, n);
    int lda = s.in.leading(order), ldb = s.in.leading(m), ldc = s.in.leading(m);
    T alpha = scalar<T>(s.in), beta = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* A = p.matrix<T>(order, order, lda, Role::input);
    const T* B = p.matrix<T>(m, n, ldb, Role::input);
    T* C = p.matrix<T>(m, n, ldc, Role::output);
    bool works = m > 0 && n > 0 && !(isZero(alpha) && isOne(beta));
    routine(
        s, p, [&] { f(side, uplo, m, n, alpha, A, lda, B, ldb, beta, C, ldc); }, works, !isZero(alpha), true);
}

// syrk and syr2k: op(A) (and op(B)) n x k, C n x n.
template <class T, class Call>
void rankUpdate(Session& s, const char* name, bool rank2, Call&& call) {
    char uplo = s.in.option("UL"), trans = s.in.option("NTC");
    int n = s.in.count(), k = s.in.count();
    bool t = transposes(trans);
    long long rows = t ? k : n, cols = t ? n : k;
    int lda = s.in.leading(rows), ldb = rank2 ? s.in.leading(rows) : 0, ldc = s.in.leading(n);
    T alpha = scalar<T>(s.in), beta = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* A = p.matrix<T>(rows, cols, lda, Role::input);
    const T* B = rank2 ? p.matrix<T>(rows, cols, ldb, Role::input) : nullptr;
    T* C = p.matrix<T>(n, n, ldc, Role::output);
    bool works = n > 0 && !((isZero(alpha) || k == 0) && isOne(beta));
    routine(
        s, p, [&] { call(uplo, trans, n, k, alpha, A, lda, B, ldb, beta, C, ldc); }, works, !isZero(alpha),
        true);
}

template <class T>
void syrk(Session& s, const char* name, void (*f)(char, char, int, int, T, const T*, int, T, T*, int)) {
    rankUpdate<T>(s, name, false,
                  [&](char u, char t, int n, int k, T a, const T* A, int lda, const T*, int, T b, T* C,
                      int ldc) { f(u, t, n, k, a, A, lda, b, C, ldc); });
}

template <class T>
void syr2k(Session& s, const char* name,
           void (*f)(char, char, int, int, T, const T*, int, const T*, int, T, T*, int)) {
    rankUpdate<T>(s, name, true, f);
}

template <class T>
void trmm(Session& s, const char* name,
          void (*f)(char, char, char, char, int, int, T, const T*, int, T*, int)) {
    char side = s.in.option("LR"), uplo = s.in.option("UL"), trans = s.in.option("NTC"),
         diag = s.in.option("NU");
    int m = s.in.count(), n = s.in.count();
    long long order = orderOf(side, m, n);
    int lda = s.in.leading(order), ldb = s.in.leading(m);
    T alpha = scalar<T>(s.in);
    Probe p(s.heap, s.in, name, s.started);
    const T* A = p.matrix<T>(order, order, lda, Role::input);
    T* B = p.matrix<T>(m, n, ldb, Role::output);
    routine(
        s, p, [&] { f(side, uplo, trans, diag, m, n, alpha, A, lda, B, ldb); }, m > 0 && n > 0,
        !isZero(alpha), true);
}

// ---- Memory, transfers and the library's state ----

void allocate(Session& s) { s.heap.allocateDrawn(s.in, s.started); }
void release(Session& s) { s.heap.releaseDrawn(s.in, s.started); }
void scribble(Session& s) { s.heap.scribble(s.in); }

// The transfers' host side cannot be checked by the stand-in, so the harness always gives one
// large enough, or none (null), except where the device range cannot fit any allocation.
struct HostBuffer {
    HostBuffer(FuzzInput& in, size_t bytes, size_t deviceBytes) {
        usable = bytes <= kHostBytes || deviceBytes > kMaxBlockBytes;
        data.resize(std::min(bytes, kHostBytes) + 1);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 31 + 3);
        pristine = data;
        ptr = in.oneIn(16) ? nullptr : data.data();
    }
    bool usable;
    std::vector<unsigned char> data, pristine;
    unsigned char* ptr;
};

int elementSize(FuzzInput& in) {
    static constexpr int kSizes[] = {4, 8, 16, 1, 2, 3, 12, 0, -4, INT_MAX};
    return in.pick(kSizes);
}

// Element copies of a transfer: `rows` x `cols` elements of `size` bytes (a vector is one row of
// n columns with steps inc).
bool sameElements(const unsigned char* a, long long aStep, long long aColumn, const unsigned char* b,
                  long long bStep, long long bColumn, int rows, int cols, int size) {
    for (long long j = 0; j < cols; ++j) {
        for (long long i = 0; i < rows; ++i) {
            if (std::memcmp(a + (j * aColumn + i * aStep) * size, b + (j * bColumn + i * bStep) * size,
                            static_cast<size_t>(size)) != 0)
                return false;
        }
    }
    return true;
}

void expectTransferStatus(const Session& s, const char* name, cublasStatus status, bool refused) {
    if (!s.started) {
        expect(status == CUBLAS_STATUS_NOT_INITIALIZED, name, "ran while the library was stopped");
    } else if (refused) {
        expect(status == CUBLAS_STATUS_INVALID_VALUE, name,
               "bad size, stride or leading dimension not refused");
    } else {
        expect(status == CUBLAS_STATUS_SUCCESS || status == CUBLAS_STATUS_MAPPING_ERROR ||
                   status == CUBLAS_STATUS_INVALID_VALUE,
               name, "status outside the documented set");
    }
}

// cublasSetVector and cublasGetVector: `toDevice` tells which side is the device.
void transferVector(Session& s, const char* name, bool toDevice,
                    cublasStatus (*f)(int, int, const void*, int, void*, int)) {
    int n = s.in.count(), size = elementSize(s.in), incHost = s.in.stride(), incDevice = s.in.stride();
    size_t elem = size > 0 ? static_cast<size_t>(size) : 0;
    size_t deviceBytes = vectorFootprint(n, incDevice, elem);
    HostBuffer host(s.in, vectorFootprint(n, incHost, elem), deviceBytes);
    if (!host.usable) return;
    Probe p(s.heap, s.in, name, s.started);
    auto* device =
        static_cast<unsigned char*>(p.device(deviceBytes, 1, toDevice ? Role::output : Role::input));
    cublasStatus status = 0;
    p.call([&] {
        status = toDevice ? f(n, size, host.ptr, incHost, device, incDevice)
                          : f(n, size, device, incDevice, host.ptr, incHost);
    });
    expectTransferStatus(s, name, status,
                         s.started && (n < 0 || size <= 0 || incHost <= 0 || incDevice <= 0));
    bool succeeded = status == CUBLAS_STATUS_SUCCESS;
    p.verify(succeeded, n > 0);
    if (succeeded && n > 0) {
        expect(host.ptr != nullptr, name, "succeeded on a null host address");
        expect(sameElements(device, incDevice, 0, host.ptr, incHost, 0, n, 1, size), name,
               "elements not copied");
    } else if (!toDevice) {
        expect(host.data == host.pristine, name, "host memory written by a failed transfer");
    }
}

void transferMatrix(Session& s, const char* name, bool toDevice,
                    cublasStatus (*f)(int, int, int, const void*, int, void*, int)) {
    int rows = s.in.count(), cols = s.in.count(), size = elementSize(s.in);
    int ldHost = s.in.leading(rows), ldDevice = s.in.leading(rows);
    size_t elem = size > 0 ? static_cast<size_t>(size) : 0;
    size_t deviceBytes = matrixFootprint(rows, cols, ldDevice, elem);
    HostBuffer host(s.in, matrixFootprint(rows, cols, ldHost, elem), deviceBytes);
    if (!host.usable) return;
    Probe p(s.heap, s.in, name, s.started);
    auto* device =
        static_cast<unsigned char*>(p.device(deviceBytes, 1, toDevice ? Role::output : Role::input));
    cublasStatus status = 0;
    p.call([&] {
        status = toDevice ? f(rows, cols, size, host.ptr, ldHost, device, ldDevice)
                          : f(rows, cols, size, device, ldDevice, host.ptr, ldHost);
    });
    long long least = std::max(rows, 1);
    expectTransferStatus(
        s, name, status,
        s.started && (rows < 0 || cols < 0 || size <= 0 || ldHost < least || ldDevice < least));
    bool succeeded = status == CUBLAS_STATUS_SUCCESS;
    p.verify(succeeded, rows > 0 && cols > 0);
    if (succeeded && rows > 0 && cols > 0) {
        expect(host.ptr != nullptr, name, "succeeded on a null host address");
        expect(sameElements(device, 1, ldDevice, host.ptr, 1, ldHost, rows, cols, size), name,
               "elements not copied");
    } else if (!toDevice) {
        expect(host.data == host.pristine, name, "host memory written by a failed transfer");
    }
}

void setVector(Session& s) { transferVector(s, "cublasSetVector", true, cublasSetVector); }
void getVector(Session& s) { transferVector(s, "cublasGetVector", false, cublasGetVector); }
void setMatrix(Session& s) { transferMatrix(s, "cublasSetMatrix", true, cublasSetMatrix); }
void getMatrix(Session& s) { transferMatrix(s, "cublasGetMatrix", false, cublasGetMatrix); }

void stoppedCall(Session& s);

#define VEXOR_FUZZ_CALL(driver, function) [](Session& s) { driver(s, #function, function); }

using Operation = void (*)(Session&);
constexpr Operation kOperations[] = {
    allocate,
    release,
    stoppedCall,
    scribble,
    setVector,
    getVector,
    setMatrix,
    getMatrix,
    VEXOR_FUZZ_CALL(indexSearch, cublasIsamax),
    VEXOR_FUZZ_CALL(indexSearch, cublasIsamin),
    VEXOR_FUZZ_CALL(indexSearch, cublasIdamax),
    VEXOR_FUZZ_CALL(indexSearch, cublasIdamin),
    VEXOR_FUZZ_CALL(indexSearch, cublasIcamax),
    VEXOR_FUZZ_CALL(indexSearch, cublasIcamin),
    VEXOR_FUZZ_CALL(axpy, cublasSaxpy),
    VEXOR_FUZZ_CALL(axpy, cublasDaxpy),
    VEXOR_FUZZ_CALL(axpy, cublasCaxpy),
    VEXOR_FUZZ_CALL(pairwise, cublasScopy),
    VEXOR_FUZZ_CALL(pairwise, cublasDcopy),
    VEXOR_FUZZ_CALL(pairwise, cublasCcopy),
    VEXOR_FUZZ_CALL(pairwise, cublasSswap),
    VEXOR_FUZZ_CALL(pairwise, cublasDswap),
    VEXOR_FUZZ_CALL(pairwise, cublasCswap),
    VEXOR_FUZZ_CALL(pairwise, cublasSrot),
    VEXOR_FUZZ_CALL(pairwise, cublasDrot),
    VEXOR_FUZZ_CALL(pairwise, cublasCrot),
    VEXOR_FUZZ_CALL(pairwise, cublasCsrot),
    VEXOR_FUZZ_CALL(scal, cublasSscal),
    VEXOR_FUZZ_CALL(scal, cublasDscal),
    VEXOR_FUZZ_CALL(scal, cublasCscal),
    VEXOR_FUZZ_CALL(scal, cublasCsscal),
    VEXOR_FUZZ_CALL(scal, cublasZscal),
    VEXOR_FUZZ_CALL(rotg, cublasSrotg),
    VEXOR_FUZZ_CALL(rotg, cublasDrotg),
    VEXOR_FUZZ_CALL(crotg, cublasCrotg),
    VEXOR_FUZZ_CALL(rotm, cublasSrotm),
    VEXOR_FUZZ_CALL(rotm, cublasDrotm),
    VEXOR_FUZZ_CALL(rotmg, cublasSrotmg),
    VEXOR_FUZZ_CALL(rotmg, cublasDrotmg),
    VEXOR_FUZZ_CALL(gemv, cublasSgemv),
    VEXOR_FUZZ_CALL(gemv, cublasDgemv),
    VEXOR_FUZZ_CALL(gemv, cublasZgemv),
    VEXOR_FUZZ_CALL(gbmv, cublasSgbmv),
    VEXOR_FUZZ_CALL(ger, cublasSger),
    VEXOR_FUZZ_CALL(ger, cublasDger),
    VEXOR_FUZZ_CALL(symv, cublasSsymv),
    VEXOR_FUZZ_CALL(sbmv, cublasSsbmv),
    VEXOR_FUZZ_CALL(spmv, cublasSspmv),
    VEXOR_FUZZ_CALL(syr, cublasSsyr),
    VEXOR_FUZZ_CALL(syr, cublasDsyr),
    VEXOR_FUZZ_CALL(syr2, cublasSsyr2),
    VEXOR_FUZZ_CALL(spr, cublasSspr),
    VEXOR_FUZZ_CALL(spr2, cublasSspr2),
    VEXOR_FUZZ_CALL(trmv, cublasStrmv),
    VEXOR_FUZZ_CALL(trmv, cublasStrsv),
    VEXOR_FUZZ_CALL(trmv, cublasDtrsv),
    VEXOR_FUZZ_CALL(tbmv, cublasStbmv),
    VEXOR_FUZZ_CALL(tbmv, cublasStbsv),
    VEXOR_FUZZ_CALL(tpmv, cublasStpmv),
    VEXOR_FUZZ_CALL(tpmv, cublasStpsv),
    VEXOR_FUZZ_CALL(gemm, cublasSgemm),
    VEXOR_FUZZ_CALL(gemm, cublasDgemm),
    VEXOR_FUZZ_CALL(gemm, cublasCgemm),
    VEXOR_FUZZ_CALL(gemm, cublasZgemm),
    VEXOR_FUZZ_CALL(symm, cublasSsymm),
    VEXOR_FUZZ_CALL(symm, cublasDsymm),
    VEXOR_FUZZ_CALL(syrk, cublasSsyrk),
    VEXOR_FUZZ_CALL(syrk, cublasDsyrk),
    VEXOR_FUZZ_CALL(syrk, cublasZsyrk),
    VEXOR_FUZZ_CALL(syr2k, cublasSsyr2k),
    VEXOR_FUZZ_CALL(syr2k, cublasDsyr2k),
    VEXOR_FUZZ_CALL(trmm, cublasStrmm),
    VEXOR_FUZZ_CALL(trmm, cublasDtrmm),
    VEXOR_FUZZ_CALL(trmm, cublasStrsm),
    VEXOR_FUZZ_CALL(trmm, cublasDtrsm),
    VEXOR_FUZZ_CALL(trmm, cublasZtrsm),
};
constexpr size_t kOperationCount = sizeof(kOperations) / sizeof(kOperations[0]);
constexpr size_t kFirstCall = 4;  // the calls of the interface's functions, after scribble

// One call of any function with the library stopped, then started again. Shut-down keeps
// allocations; a second shut-down is refused.
void stoppedCall(Session& s) {
    expect(cublasShutdown() == CUBLAS_STATUS_SUCCESS, "cublasShutdown", "a running library did not stop");
    expect(cublasShutdown() == CUBLAS_STATUS_NOT_INITIALIZED, "cublasShutdown", "stopped twice");
    s.started = false;
    size_t pick = kFirstCall + s.in.below(kOperationCount - kFirstCall);
    if (s.in.oneIn(4)) pick = s.in.below(2);  // allocate or release
    kOperations[pick](s);
    expect(cublasInit() == CUBLAS_STATUS_SUCCESS, "cublasInit", "did not start");
    s.started = true;
}

}  // namespace
}  // namespace vexorfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vexorfuzz;
    expect(cublasInit() == CUBLAS_STATUS_SUCCESS, "cublasInit", "did not start");
    Session s(data, size);
    for (int i = 0; i < kCallsPerInput && !s.in.done(); ++i) kOperations[s.in.below(kOperationCount)](s);
    s.heap.releaseAll();
    expect(cublasGetError() == CUBLAS_STATUS_SUCCESS, "the fuzz input", "an error left pending");
    return 0;
}
