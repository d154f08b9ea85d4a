/*
 * Finds the shortest distance between every pair of vertices by trying each vertex in turn as a
 * stopover. Calculate and CalculateCoroutine go through the same stages: Initialise copies the
 * edges into cost and path, Relax improves both matrices, and CheckNegativeCycle inspects the
 * diagonal at the end. The coroutine adds frame waits between the steps and tests after each wait
 * that its object is still usable. GetDistance and GetPath read the matrices as they stand, so a
 * calculation has to finish first.
 */
#include "framework/utils/FloydWarshall.h"

#include <stdexcept>
#include <string>

namespace lh {

// A negative count becomes 0, because cast to size_t it would ask for an enormous matrix.
FloydWarshall::FloydWarshall(int verticesCount) : N(verticesCount < 0 ? 0 : verticesCount) {
    cost.assign(static_cast<size_t>(N), std::vector<int>(static_cast<size_t>(N), 0));
    path.assign(static_cast<size_t>(N), std::vector<int>(static_cast<size_t>(N), 0));
}

void FloydWarshall::CheckMatrix(const Matrix& adjMatrix) const {
    // Each row is measured too, since Initialise indexes the matrix without bounds checks.
    bool ok = static_cast<int>(adjMatrix.size()) == N;
    for (const auto& row : adjMatrix) ok = ok && static_cast<int>(row.size()) == N;
    if (!ok) throw std::invalid_argument("FloydWarshall: the adjacency matrix must be " + std::to_string(N) + " x " +
                                         std::to_string(N));
}

void FloydWarshall::Initialise(int v, int u, const Matrix& adjMatrix) {
    const int c = adjMatrix[static_cast<size_t>(v)][static_cast<size_t>(u)];
    cost[static_cast<size_t>(v)][static_cast<size_t>(u)] = c;
    // On a direct edge the vertex before u is v itself: an edge 0→1 of weight 4 stores cost 4 and
    // path 0.
    path[static_cast<size_t>(v)][static_cast<size_t>(u)] = v == u ? 0 : (c == Infinity ? -1 : v);
}

void FloydWarshall::Relax(int k, int v, int u) {
    auto& cv = cost[static_cast<size_t>(v)];
    // Infinity is an ordinary int, so missing legs must be excluded before adding: 99999 + (−5) =
    // 99994 would pass as a shorter path.
    const int vk = cv[static_cast<size_t>(k)];
    const int ku = cost[static_cast<size_t>(k)][static_cast<size_t>(u)];
    // Strict: among equally short paths the one found first stays.
    if (vk != Infinity && ku != Infinity && vk + ku < cv[static_cast<size_t>(u)]) {
        cv[static_cast<size_t>(u)] = vk + ku;
        // The route v→k→u ends with the same hop as k→u, so its predecessor is copied from row k.
        path[static_cast<size_t>(v)][static_cast<size_t>(u)] = path[static_cast<size_t>(k)][static_cast<size_t>(u)];
    }
}

// Starting from a zero diagonal, edges 0→1 of 2 and 1→0 of −5 bring cost[0][0] to −3. The lowest
// such vertex is named, and the matrices keep their values when this throws.
void FloydWarshall::CheckNegativeCycle() const {
    for (int v = 0; v < N; ++v)
        if (cost[static_cast<size_t>(v)][static_cast<size_t>(v)] < 0)
            throw std::domain_error("FloydWarshall: a negative cycle runs through vertex " + std::to_string(v) +
                                    "; shortest paths are undefined");
}

void FloydWarshall::Calculate(const Matrix& adjMatrix) {
    if (N <= 0) return;
    CheckMatrix(adjMatrix);
    for (int v = 0; v < N; ++v)
        for (int u = 0; u < N; ++u) Initialise(v, u, adjMatrix);
    // k must stay the outermost loop: round k relies on distances that already allow every
    // stopover below k.
    for (int k = 0; k < N; ++k)
        for (int v = 0; v < N; ++v)
            for (int u = 0; u < N; ++u) Relax(k, v, u);
    CheckNegativeCycle();
}

Routine FloydWarshall::CalculateCoroutine(Matrix adjMatrix, int operationsCountInOneFrame,
                                          std::function<void()> onFinished) {
    // Checked before the routine starts so the caller sees the error, not the routine log.
    if (operationsCountInOneFrame < 1)
        throw std::invalid_argument("FloydWarshall::CalculateCoroutine: operationsCountInOneFrame must be at least 1");
    if (N > 0) CheckMatrix(adjMatrix);
    // The lambda captures nothing and takes its state as parameters, which the coroutine frame
    // keeps. Captures would die with the temporary lambda at the end of this statement.
    return [](FloydWarshall* self, std::weak_ptr<char> alive, Matrix adj, int m,
              std::function<void()> done) -> Routine {
        int counter = 0;
        const int n = self->N;
        const auto size = static_cast<size_t>(n);
        // The object may have gone, or been replaced, while this routine waited for a frame.
        auto gone = [&] { return alive.expired() || self->N != n || self->cost.size() != size || self->path.size() != size ||
                                 self->cost[0].size() != size || self->path[0].size() != size; };
        for (int v = 0; v < n; ++v)
            for (int u = 0; u < n; ++u) {
                // The counter carries on into the relaxation loops. With N = 2 and m = 3 there are
                // 4 + 8 = 12 operations, with waits before the 3rd, 6th, 9th and 12th.
                counter = (counter + 1) % m;
                if (counter == 0) {
                    co_await NextFrame{};
                    if (gone()) co_return;
                }
                self->Initialise(v, u, adj);
            }
        for (int k = 0; k < n; ++k)
            for (int v = 0; v < n; ++v)
                for (int u = 0; u < n; ++u) {
                    counter = (counter + 1) % m;
                    if (counter == 0) {
                        co_await NextFrame{};
                        if (gone()) co_return;
                    }
                    self->Relax(k, v, u);
                }
        // A negative cycle throws here, so done is not called for it.
        self->CheckNegativeCycle();
        if (done) done();
    }(this, std::weak_ptr<char>(life_.alive), std::move(adjMatrix), operationsCountInOneFrame, std::move(onFinished));
}

int FloydWarshall::GetDistance(int vertex1, int vertex2) const {
    // A negative index turns into a huge size_t, so at() throws std::out_of_range for it as well.
    return cost.at(static_cast<size_t>(vertex1)).at(static_cast<size_t>(vertex2));
}

std::vector<int> FloydWarshall::GetPath(int v, int u) const {
    std::vector<int> result{v};
    GetPathUtil(result, v, u);
    result.push_back(u);
    return result;
}

void FloydWarshall::GetPathUtil(std::vector<int>& result, int v, int u) const {
    // Iterative walk back from u (the recursive form appends in forward order); a depth cap
    // of N keeps a corrupted matrix from looping.
    std::vector<int> back;
    // For the path 0→1→2→3 the walk reads 2, then 1, then stops at 0. back holds {2, 1} and is
    // appended reversed as 1, 2. result stays untouched if the walk throws.
    int p = path.at(static_cast<size_t>(v)).at(static_cast<size_t>(u));
    for (int guard = 0; p != v; ++guard) {
        if (p < 0 || guard > N) throw std::out_of_range("FloydWarshall::GetPath: no path from " + std::to_string(v) +
                                                        " to " + std::to_string(u));
        back.push_back(p);
        p = path.at(static_cast<size_t>(v)).at(static_cast<size_t>(p));
    }
    result.insert(result.end(), back.rbegin(), back.rend());
}

}  // namespace lh
