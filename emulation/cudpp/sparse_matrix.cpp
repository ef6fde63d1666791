// Compressed-row matrices of one element type; the product runs its rows in parallel.
#include "sparse_matrix.h"

#include <cstring>
#include <vector>

#include "parallel.h"
#include "types.h"

namespace vexor::cudpp {
namespace {

// Holds its own copies of the three arrays and never changes them after construction. The product
// does no bounds checks and relies on those made in makeSparseMatrix.
template <typename T>
class CompressedRows final : public SparseMatrix {
public:
    CompressedRows(CUDPPDatatype datatype, size_t rows, std::vector<size_t> rowEnds,
                   std::vector<unsigned> columns, std::vector<T> values)
        : SparseMatrix(datatype, rows),
          rowBounds_(std::move(rowEnds)),
          columns_(std::move(columns)),
          values_(std::move(values)) {}

    void multiply(void* y, const void* x) const override {
        const T* in = static_cast<const T*>(x);
        T* out = static_cast<T*>(y);
        // Each row writes only its own out[row], so the pieces need no locking. Up to 256 rows run
        // on the calling thread.
        parallelFor(rows(), 256, [&](size_t first, size_t last) {
            for (size_t row = first; row != last; ++row) out[row] = rowProduct(row, in);
        });
    }

private:
    // Adds in storage order within one thread, so a float sum does not depend on how the rows were
    // split.
    T rowProduct(size_t row, const T* x) const {
        T sum = T(0);
        for (size_t j = rowBounds_[row]; j < rowBounds_[row + 1]; ++j)
            sum = wrapAdd(sum, wrapMultiply(values_[j], x[columns_[j]]));
        return sum;
    }

    std::vector<size_t> rowBounds_;  // rows + 1 entries: row i is [bounds[i], bounds[i + 1])
    std::vector<unsigned> columns_;
    std::vector<T> values_;
};

}  // namespace

std::unique_ptr<SparseMatrix> makeSparseMatrix(CUDPPDatatype datatype, size_t nnz, size_t rows,
                                               const void* values, const unsigned* rowStarts,
                                               const unsigned* columns) {
    // The caller gives one start per row, and nnz closes the last. With starts {0, 2, 2} and nnz
    // 5, the bounds are {0, 2, 2, 5}: row 1 is empty and its product is 0.
    std::vector<size_t> bounds(rowStarts, rowStarts + rows);
    bounds.push_back(nnz);
    // Bounds that never decrease and end at nnz keep every index of rowProduct below nnz.
    for (size_t i = 0; i < rows; ++i)
        if (bounds[i] > bounds[i + 1]) return nullptr;
    std::vector<unsigned> cols(columns, columns + nnz);
    for (unsigned c : cols)
        if (c >= rows) return nullptr;
    // The explicit return type gives all datatype branches one type, which visitDatatype's deduced
    // return needs.
    return visitDatatype(datatype, [&](auto type) -> std::unique_ptr<SparseMatrix> {
        using T = typename decltype(type)::type;
        std::vector<T> copy(nnz);
        if (nnz > 0) std::memcpy(copy.data(), values, nnz * sizeof(T));
        return std::make_unique<CompressedRows<T>>(datatype, rows, std::move(bounds), std::move(cols),
                                                   std::move(copy));
    });
}

}  // namespace vexor::cudpp
