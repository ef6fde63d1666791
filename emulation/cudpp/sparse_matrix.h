// A square sparse matrix in compressed rows, copied from host memory at creation, and its
// product with a device vector.
#ifndef VEXOR_CUDPP_SPARSE_MATRIX_H
#define VEXOR_CUDPP_SPARSE_MATRIX_H

#include <cstddef>
#include <memory>

#include "cudpp.h"

namespace vexor::cudpp {

class SparseMatrix {
public:
    virtual ~SparseMatrix() = default;

    size_t rows() const { return rows_; }
    CUDPPDatatype datatype() const { return datatype_; }

    // y = A x for device vectors of rows() elements; y must not overlap x.
    virtual void multiply(void* y, const void* x) const = 0;

protected:
    SparseMatrix(CUDPPDatatype datatype, size_t rows) : rows_(rows), datatype_(datatype) {}

private:
    size_t rows_;
    CUDPPDatatype datatype_;
};

// Copies the matrix, or returns null when its structure is unsound (row starts decreasing or
// past nnz, a column not below rows). datatype is FLOAT, INT or UINT.
std::unique_ptr<SparseMatrix> makeSparseMatrix(CUDPPDatatype datatype, size_t nnz, size_t rows,
                                               const void* values, const unsigned* rowStarts,
                                               const unsigned* columns);

}  // namespace vexor::cudpp

#endif
