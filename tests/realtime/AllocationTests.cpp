// Replaces this program's allocation functions with counting ones, to prove that processBlock
// neither allocates nor frees. Only calls made by a thread while it is armed are counted, so the
// framework's other threads and the test's own bookkeeping stay out of the figures.
#include "support/GravelockTestAccess.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <thread>

namespace
{
thread_local bool armed = false;
thread_local long allocations = 0;
thread_local long releases = 0;

// While above 0, the throwing operator new of this thread fails at that call, counting from 1.
thread_local long failingNew = 0;
thread_local long newCalls = 0;

void noteAllocation() noexcept
{
    if (armed)
        ++allocations;
}

void noteRelease (const void* p) noexcept
{
    if (armed && p != nullptr)
        ++releases;
}
} // namespace

// With glibc the C allocation functions are replaced too, since the framework's heap blocks use
// them directly. The sanitizers bring their own, so under them only operator new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ORVIX_SANITIZED 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define ORVIX_SANITIZED 1
 #endif
#endif

#if defined(__GLIBC__) && ! defined(ORVIX_SANITIZED)
 #define ORVIX_COUNTS_MALLOC 1

extern "C"
{
void* __libc_malloc (std::size_t) noexcept;
void* __libc_calloc (std::size_t, std::size_t) noexcept;
void* __libc_realloc (void*, std::size_t) noexcept;
void* __libc_memalign (std::size_t, std::size_t) noexcept;
void __libc_free (void*) noexcept;

#define ORVIX_EXPORTED __attribute__ ((visibility ("default")))

ORVIX_EXPORTED void* malloc (std::size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

ORVIX_EXPORTED void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

ORVIX_EXPORTED void* realloc (void* p, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (p, size);
}

ORVIX_EXPORTED void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

ORVIX_EXPORTED void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

ORVIX_EXPORTED int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr || size == 0 ? 0 : ENOMEM;
}

ORVIX_EXPORTED void free (void* p) noexcept
{
    noteRelease (p);
    __libc_free (p);
}
}

namespace
{
void* systemAllocate (std::size_t size, std::size_t alignment) noexcept
{
    return alignment <= alignof (std::max_align_t) ? __libc_malloc (size) : __libc_memalign (alignment, size);
}

void systemFree (void* p) noexcept { __libc_free (p); }
} // namespace
#else
 #define ORVIX_COUNTS_MALLOC 0

namespace
{
void* systemAllocate (std::size_t size, std::size_t alignment) noexcept
{
    if (alignment <= alignof (std::max_align_t))
        return std::malloc (size);
    return std::aligned_alloc (alignment, (size + alignment - 1) / alignment * alignment);
}

void systemFree (void* p) noexcept { std::free (p); }
} // namespace
#endif

namespace
{
void* countedNew (std::size_t size, std::size_t alignment = alignof (std::max_align_t)) noexcept
{
    noteAllocation();
    return systemAllocate (size == 0 ? 1 : size, alignment);
}

void* countedNewOrThrow (std::size_t size, std::size_t alignment = alignof (std::max_align_t))
{
    if (failingNew > 0 && ++newCalls == failingNew)
        throw std::bad_alloc();
    if (void* p = countedNew (size, alignment))
        return p;
    throw std::bad_alloc();
}

void countedDelete (void* p) noexcept
{
    noteRelease (p);
    systemFree (p);
}
} // namespace

void* operator new (std::size_t size) { return countedNewOrThrow (size); }
void* operator new[] (std::size_t size) { return countedNewOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedNew (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedNew (size); }
void* operator new (std::size_t size, std::align_val_t a) { return countedNewOrThrow (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return countedNewOrThrow (size, (std::size_t) a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return countedNew (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return countedNew (size, (std::size_t) a); }

void operator delete (void* p) noexcept { countedDelete (p); }
void operator delete[] (void* p) noexcept { countedDelete (p); }
void operator delete (void* p, std::size_t) noexcept { countedDelete (p); }
void operator delete[] (void* p, std::size_t) noexcept { countedDelete (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { countedDelete (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { countedDelete (p); }
void operator delete (void* p, std::align_val_t) noexcept { countedDelete (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { countedDelete (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { countedDelete (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { countedDelete (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedDelete (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedDelete (p); }

namespace
{
using Access = GravelockTestAccess;

struct Counts
{
    long allocations, releases;
};

// Runs the call with this thread armed and returns what it allocated and freed.
Counts countDuring (const std::function<void()>& call)
{
    allocations = releases = 0;
    armed = true;
    call();
    armed = false;
    return { allocations, releases };
}

using orvix::test::FakePlayHead;
using orvix::test::setParameter;

struct Scenario
{
    const char* what;
    bool mono, sectionsOn, limiterOn, feedVisible, playHead;
    int preparedBlock, hostBlock;
    bool badSamples = false, bypassed = false; // overflowing and NaN bursts; every third block bypassed
};
} // namespace

TEST (AllocationCounter, SeesEveryReplacedForm)
{
    struct alignas (64) Wide { char bytes[64]; };
    static void* volatile escape = nullptr;

    const std::pair<const char*, std::function<void()>> forms[] {
        { "new", [] { auto* p = new int (1); escape = p; delete p; } },
        { "new[]", [] { auto* p = new int[3] {}; escape = p; delete[] p; } },
        { "nothrow new", [] { auto* p = new (std::nothrow) int (1); escape = p; delete p; } },
        { "nothrow new[]", [] { auto* p = new (std::nothrow) int[3] {}; escape = p; delete[] p; } },
        { "aligned new", [] { auto* p = new Wide {}; escape = p; delete p; } },
        { "aligned new[]", [] { auto* p = new Wide[2] {}; escape = p; delete[] p; } },
        { "aligned nothrow new", [] { auto* p = new (std::nothrow) Wide {}; escape = p; delete p; } },
        { "aligned nothrow new[]", [] { auto* p = new (std::nothrow) Wide[2] {}; escape = p; delete[] p; } },
#if ORVIX_COUNTS_MALLOC
        { "malloc", [] { escape = std::malloc (8); std::free (escape); } },
        { "calloc", [] { escape = std::calloc (2, 8); std::free (escape); } },
        { "aligned_alloc", [] { escape = std::aligned_alloc (64, 64); std::free (escape); } },
        { "HeapBlock", [] { juce::HeapBlock<float> block (16); escape = block.get(); } },
#endif
    };

    for (const auto& [what, form] : forms)
    {
        const auto counts = countDuring (form);
        EXPECT_EQ (counts.allocations, 1) << what;
        EXPECT_EQ (counts.releases, 1) << what;
    }

    // Another thread's allocations, made while this one is armed, are not this thread's.
    std::atomic<int> stage { 0 };
    std::thread other ([&]
    {
        while (stage.load() != 1)
            std::this_thread::yield();
        auto* p = new int (2);
        escape = p;
        delete p;
        stage = 2;
    });
    const auto counts = countDuring ([&]
    {
        stage = 1;
        while (stage.load() != 2)
            std::this_thread::yield();
    });
    other.join();
    EXPECT_EQ (counts.allocations, 0);
}

TEST (Allocation, ProcessBlockAllocatesNothing)
{
    const Scenario scenarios[] {
        { "stereo, sections at rest, limiter off, feed hidden", false, false, false, false, false, 512, 512 },
        { "stereo, limiter on, feed shown with a play head", false, true, true, true, true, 512, 512 },
        { "stereo, host blocks longer than prepared", false, true, true, true, true, 256, 1000 },
        { "mono, limiter off, feed shown with a play head", true, true, false, true, true, 512, 512 },
        { "mono, limiter on, host blocks longer than prepared", true, true, true, true, true, 256, 1000 },
        { "stereo, bad samples and bypass", false, true, true, true, true, 256, 1000, true, true },
        { "mono, bad samples and bypass", true, true, false, true, true, 512, 512, true, true },
    };

    for (const auto& s : scenarios)
    {
        SCOPED_TRACE (s.what);
        FakePlayHead playHead;
        playHead.position = FakePlayHead::playing (128.0, 1.5);
        Gravelock processor (-1);

        // What a host does: layout, parameters and play head, then prepare, then process.
        if (s.mono)
        {
            ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
        }
        for (const auto* id : { "weight", "ignite", "heat", "air", "punch" })
            setParameter (processor, id, s.sectionsOn ? 0.6f : 0.0f);
        setParameter (processor, "in", 12.0f);
        setParameter (processor, "limiter_enabled", s.limiterOn ? 1.0f : 0.0f);
        if (s.playHead)
            processor.setPlayHead (&playHead);
        Access::motion (processor).visible = s.feedVisible;

        constexpr double rate = 48000.0;
        processor.prepareToPlay (rate, s.preparedBlock);

        const int channels = s.mono ? 1 : 2;
        juce::AudioBuffer<float> buffer (channels, s.hostBlock);
        juce::MidiBuffer midi;
        long allocated = 0, freed = 0;
        float largestReduction = 0.0f;
        constexpr int blocks = 600;

        for (int b = 0; b < blocks; ++b)
        {
            // Halfway through, the host and the editor move things: the limiter switches over
            // (its engine is reset on the audio thread), the threshold and the sections change.
            if (b == blocks / 2)
            {
                setParameter (processor, "limiter_enabled", s.limiterOn ? 0.0f : 1.0f);
                setParameter (processor, "limiter_threshold", -6.0f);
                setParameter (processor, "heat", 0.1f);
                setParameter (processor, "sheen_enabled", 0.0f);
            }

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < s.hostBlock; ++i)
                {
                    const double t = (b * s.hostBlock + i) / rate;
                    buffer.setSample (c, i, (float) (0.8 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                                                     + 0.1 * std::sin (juce::MathConstants<double>::twoPi * 5000.0 * t)));
                }

            // Now and then a NaN and a sample that overflows the chain, so its state is cleared.
            if (s.badSamples && b % 50 == 10)
            {
                buffer.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
                buffer.setSample (channels - 1, 9, std::numeric_limits<float>::max());
            }

            const bool bypassed = s.bypassed && b % 3 == 2;
            const auto counts = countDuring ([&]
            {
                if (bypassed)
                    processor.processBlockBypassed (buffer, midi);
                else
                    processor.processBlock (buffer, midi);
            });
            allocated += counts.allocations;
            freed += counts.releases;
            largestReduction = std::max (largestReduction, Access::gainReduction (processor).load());
        }

        processor.setPlayHead (nullptr);

        EXPECT_EQ (allocated, 0);
        EXPECT_EQ (freed, 0);

        // The paths under test did run: the feed filled every piece and the limiter worked.
        const auto piecesPerBlock = (s.hostBlock + s.preparedBlock - 1) / s.preparedBlock;
        EXPECT_EQ (Access::motion (processor).sequence, s.feedVisible ? (std::uint32_t) (blocks * piecesPerBlock) : 0u);
        EXPECT_GT (largestReduction, 0.0f);
        EXPECT_TRUE (std::isfinite (buffer.getSample (0, s.hostBlock - 1)));
    }
}

// An allocation that fails anywhere in a preparation reaches the caller and leaves the processor
// unprepared, with no limiter marked prepared for a size it was not given: audio passes through
// untouched, bypassed or not, until a preparation succeeds. Each of the preparation's allocations
// is made to fail in turn.
TEST (Allocation, AFailedPreparationLeavesTheProcessorUnprepared)
{
    Gravelock processor (-1);
    setParameter (processor, "heat", 0.5f);
    setParameter (processor, "limiter_enabled", 1.0f);
    setParameter (processor, "limiter_threshold", -12.0f);
    processor.prepareToPlay (48000.0, 256);
    juce::MidiBuffer midi;
    auto warmUp = orvix::test::makeSignal (2, 256, 48000.0, 0.9f);
    processor.processBlock (warmUp, midi);

    long failures = 0;
    for (long n = 1;; ++n)
    {
        SCOPED_TRACE (n);
        newCalls = 0;
        failingNew = n;
        bool threw = false;
        try
        {
            processor.prepareToPlay (48000.0, 4096);
        }
        catch (const std::bad_alloc&)
        {
            threw = true;
        }
        failingNew = 0;
        if (! threw)
            break; // past the preparation's last allocation: it succeeded

        ++failures;
        EXPECT_EQ (Access::oversampler (processor), nullptr);
        if (Access::limiterPrepared (processor)) // only once the engine and its buffer took the new size
            EXPECT_EQ (Access::interleaved (processor).size(), 4096u * 2u);
        auto buffer = orvix::test::makeSignal (2, 4096, 48000.0, 0.9f);
        const auto original = buffer;
        EXPECT_NO_THROW (processor.processBlock (buffer, midi));
        EXPECT_NO_THROW (processor.processBlockBypassed (buffer, midi));
        orvix::test::expectIdentical (buffer, original);
    }

    EXPECT_GT (failures, 10);
    ASSERT_TRUE (Access::limiterPrepared (processor));
    auto buffer = orvix::test::makeSignal (2, 4096, 48000.0, 0.9f);
    processor.processBlock (buffer, midi);
    EXPECT_GT (Access::gainReduction (processor).load(), 0.0f);
}
