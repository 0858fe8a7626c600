// Counts every heap allocation of this test program, to prove the processing calls make none.
#include "TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Bumped by the replacement operator new below. Relaxed ordering is enough because only the
// running total is compared.
std::atomic<long> allocations{0};
}

// Replaces the global operator new for the whole test binary, so allocations made through new,
// including those of standard containers, are counted. A zero size is passed to malloc as 1 so
// that it yields a usable pointer.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

// Both deletes free with std::free to match the malloc above; the sized form ignores its size.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace halcyte::test {
namespace {

template <class Call>
long allocationsDuring(Call&& call)
{
    // Any allocation made between the two loads counts, whether or not call made it.
    const long before = allocations.load();
    call();
    return allocations.load() - before;
}

TEST(Allocation, ProcessingCallsAllocateNothing)
{
    // Runs with Oversample off and then on, so both settings are measured.
    for (bool twiceRate : {false, true}) {
        Processor p = preparedProcessor(48000, 2, 512, {{Parameter::Oversample, twiceRate ? 1 : 0},
                                                        {Parameter::DitherBypass, 0}});
        auto audio = sine(512, 2, 500.0, 48000, 3.0f);
        std::vector<short> pcm(512 * 2, 30000);
        EXPECT_EQ(0, allocationsDuring([&] {
                      p.setRaw(Parameter::Threshold, -1200);
                      p.process(audio.data(), 512);
                      // A one-frame block covers the shortest call.
                      p.process(audio.data(), 1);
                      p.processPcm16(pcm.data(), 512);
                      p.reset();
                      p.resetMeters();
                      p.updateCoefficients();
                  }));
    }

    LegacyResampler up;
    up.prepare(44100, true);
    std::vector<float> in(256, 0.5f);
    std::vector<float> out(512);
    // 256 inputs doubled fill exactly the 512 outputs.
    EXPECT_EQ(0, allocationsDuring([&] { up.process(in.data(), in.size(), out.data(), out.size()); }));

    FilteredDither dither;
    dither.prepare(44100, 256);
    EXPECT_EQ(0, allocationsDuring([&] { dither.process(in.data(), 128, 2); }));
    // A single mono frame is the smallest dither call.
    EXPECT_EQ(0, allocationsDuring([&] { dither.process(in.data(), 1, 1); }));
}

} // namespace
} // namespace halcyte::test
