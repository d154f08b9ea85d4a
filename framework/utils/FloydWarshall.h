#pragma once
// FloydWarshall: all-pairs shortest path lengths over a weighted directed graph given as an
// adjacency matrix, and the vertex sequence of any shortest path. The calculation can also
// run spread over frames as a timed routine of a component.
//
//   FloydWarshall fw(3);
//   fw.Calculate(adjacency);            // Infinity marks a missing edge
//   fw.GetDistance(0, 2);               // Infinity when 2 cannot be reached from 0
//   fw.GetPath(0, 2);                   // {0, 1, 2}
//
// Weights must keep every sum below Infinity. A negative cycle (some cost[v][v] < 0 after
// the calculation) has no shortest paths: Calculate throws std::domain_error naming the vertex.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Routine.h"

namespace lh {

class FloydWarshall {
public:
    static constexpr int Infinity = 99999;
    using Matrix = std::vector<std::vector<int>>;

    /// Both matrices N × N, all zero.
    explicit FloydWarshall(int verticesCount);

    /// The whole calculation at once. `adjMatrix` is N × N (std::invalid_argument otherwise).
    void Calculate(const Matrix& adjMatrix);
    /// The same calculation as a routine for Component::StartRoutine: one operation per
    /// initialised cell and per relaxation step, waiting for the next frame before every
    /// `operationsCountInOneFrame`-th one (the first frame does m − 1, later frames m). Calls
    /// `onFinished` once at the end. Results read before then are partial. The routine points at
    /// this object: it stops quietly, without `onFinished`, once the object is destroyed, copied
    /// or moved over, or moved from, or once N or the matrices are resized under it.
    /// std::invalid_argument when operationsCountInOneFrame < 1 or the matrix is not N × N.
    Routine CalculateCoroutine(Matrix adjMatrix, int operationsCountInOneFrame, std::function<void()> onFinished);

    int GetVerticesCount() const { return N; }
    int GetDistance(int vertex1, int vertex2) const;
    /// v, the intermediate vertices in order, then u. Meaningful for u reachable from v
    /// (std::out_of_range otherwise).
    std::vector<int> GetPath(int v, int u) const;
    /// Appends the intermediate vertices of the v-to-u path.
    void GetPathUtil(std::vector<int>& result, int v, int u) const;

    int N = 0;
    /// cost[v][u]: the shortest length from v to u after a calculation.
    Matrix cost;
    /// path[v][u]: the vertex before u on a shortest path from v; −1 unreachable; 0 on the diagonal.
    Matrix path;

private:
    void CheckMatrix(const Matrix& adjMatrix) const;
    void Initialise(int v, int u, const Matrix& adjMatrix);
    void Relax(int k, int v, int u);
    void CheckNegativeCycle() const;

    // Alive while this object holds its matrices unreplaced; running routines watch it. Never
    // shared by a copy, and renewed on both sides of an assignment or a move.
    struct LifeToken {
        std::shared_ptr<char> alive = std::make_shared<char>();
        LifeToken() = default;
        LifeToken(const LifeToken&) {}
        LifeToken(LifeToken&& other) { other.alive = std::make_shared<char>(); }
        LifeToken& operator=(const LifeToken&) {
            alive = std::make_shared<char>();
            return *this;
        }
        LifeToken& operator=(LifeToken&& other) {
            alive = std::make_shared<char>();
            other.alive = std::make_shared<char>();
            return *this;
        }
        ~LifeToken() = default;
    };
    LifeToken life_;
};

}  // namespace lh
