// Every batch form called from sixteen threads at once, all of them before
// any batch call has chosen its kernel, each thread on arrays of its own.
// Built with ThreadSanitizer against a library built with it: the program
// must start (no target_clones resolver runs before the sanitizer), the
// sanitizer must report nothing, and every result must have the bits of the
// single operation.

#include "linear_batch.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 16;
constexpr std::size_t kCount = 37;

template <class V> bool sameBits(const V& a, const V& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Inputs of thread t: small integers and halves, exact everywhere.
VectorR3 input3(int t, std::size_t k)
{
    return VectorR3(0.5 * static_cast<double>(t + 1), static_cast<double>(k % 7) - 3.0,
                    static_cast<double>(k) + 0.25);
}

bool runThread(int t, const std::atomic<bool>& go)
{
    std::vector<VectorR3> in3(kCount), out3(kCount);
    std::vector<VectorR4> in4(kCount), out4(kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        in3[k] = input3(t, k);
        in4[k] = VectorR4(in3[k].x, in3[k].y, in3[k].z, 1.0);
    }
    const LinearMapR4 a4(1, 2, 3, 4, 0.5, -1, 2, 0, 3, 0.25, -2, 1, 0, 1, 1, 2);
    const LinearMapR3 a3(1, 2, 3, 0.5, -1, 2, 3, 0.25, -2);
    const AffineMapR3 affine(1, 2, 3, 0.5, -1, 2, 3, 0.25, -2, 7, -8, 9);
    while (!go.load(std::memory_order_acquire)) {
    }
    bool ok = true;
    TransformArray(a4, in4.data(), out4.data(), kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        ok = ok && sameBits(out4[k], a4 * in4[k]);
    }
    TransformArray(a3, in3.data(), out3.data(), kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        ok = ok && sameBits(out3[k], a3 * in3[k]);
    }
    TransformPoints(affine, in3.data(), out3.data(), kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        ok = ok && sameBits(out3[k], affine * in3[k]);
    }
    TransformDirections(affine, in3.data(), out3.data(), kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        ok = ok && sameBits(out3[k], affine.TransformDirection(in3[k]));
    }
    NormalizeArray(in3.data(), out3.data(), kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        VectorR3 v = in3[k];
        ok = ok && sameBits(out3[k], v.Normalize());
    }
    return ok;
}

} // namespace

int main()
{
    std::atomic<bool> go(false);
    bool ok[kThreads] = {};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go, &ok] { ok[t] = runThread(t, go); });
    }
    go.store(true, std::memory_order_release);
    int failed = 0;
    for (int t = 0; t < kThreads; ++t) {
        threads[t].join();
        if (!ok[t]) {
            std::printf("thread %d: a batch result differs from its single operation\n", t);
            ++failed;
        }
    }
    if (failed != 0) {
        return 1;
    }
    std::printf("%d threads called every batch form at once, with the single operations' bits\n",
                kThreads);
    return 0;
}
