/*
 * Checks the growing scratch memory that a frame writes into, the pooled DataChunk records that
 * describe ranges of it, and a shared block of zeros. Offsets come from malloc, which moves
 * buffer_ptr forward and enlarges the region when a reservation ends past the capacity; the typed
 * stores and loads then work on those offsets, and reset takes the pointer back to the start. The
 * record pool and the zeros outlive a single test, so those tests return what they take or measure
 * from the length they find.
 */
#include "render/RenderDataBuffer.h"

#include <sys/resource.h>

#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "error/KestrelError.h"

namespace kestrel {
namespace {

constexpr int32_t MiB = 1048576;

TEST(RenderDataBuffer, GrowsByHalfThenByFourMebibytes) {
    RenderDataBuffer buffer;
    std::vector<int32_t> lengths = {buffer.buffer_capacity()};
    while (lengths.size() < 8) {
        // Asking for one byte more than is left forces the smallest growth, so the list shows the
        // growth step and not the size of a demand. From 3 MiB, half more is 4.5 MiB, rounded up
        // to 5; from 12 MiB, half would add 6, so the step is held at 4.
        buffer.malloc(buffer.buffer_capacity() - buffer.buffer_ptr() + 1);
        lengths.push_back(buffer.buffer_capacity());
    }
    EXPECT_EQ(lengths, (std::vector<int32_t>{2 * MiB, 3 * MiB, 5 * MiB, 8 * MiB, 12 * MiB, 16 * MiB,
                                             20 * MiB, 24 * MiB}));
}

TEST(RenderDataBuffer, ALargeDemandGrowsStraightToItsWholeMebibyte) {
    RenderDataBuffer buffer;
    // 9000000 bytes are about 8.58 MiB, more than the 3 MiB of an ordinary step, so the demand
    // decides and is rounded up to 9 MiB.
    EXPECT_EQ(buffer.malloc(9000000), 0);
    EXPECT_EQ(buffer.buffer_capacity(), 9437184);
    // Contents survive a growth, and the region never shrinks across frames.
    buffer.storeI32(8999996, 77);
    // The pointer stands at 9000000, so this reservation ends at 29971520 bytes, about 28.58 MiB,
    // and the region becomes 29 MiB. The value in the last four bytes of the first reservation
    // must be carried over.
    buffer.malloc(20 * MiB);
    EXPECT_EQ(buffer.loadI32(8999996), 77);
    buffer.reset();
    EXPECT_EQ(buffer.malloc(4), 0);
    EXPECT_EQ(buffer.buffer_capacity(), 29 * MiB);
}

TEST(RenderDataBuffer, AReservationEndingAtTheCapacityOrOfNothingDoesNotGrow) {
    RenderDataBuffer buffer;
    EXPECT_EQ(buffer.malloc(10), 0);
    EXPECT_EQ(buffer.malloc(0), 10);
    EXPECT_EQ(buffer.buffer_ptr(), 10);
    // Ends exactly at the capacity, which still fits; growth starts one byte later.
    EXPECT_EQ(buffer.malloc(2 * MiB - 10), 10);
    EXPECT_EQ(buffer.buffer_capacity(), 2 * MiB);
    DataChunk* chunk = buffer.allocate_chunk(nullptr, 7, 0);
    EXPECT_EQ(chunk->begin, 2 * MiB);
    EXPECT_EQ(chunk->cur, chunk->begin);
    EXPECT_EQ(chunk->end, chunk->begin);
    EXPECT_EQ(chunk->slot, 7);
    chunk->dispose();
}

TEST(RenderDataBuffer, TypedValuesStoreAtAnyByteOffset) {
    RenderDataBuffer buffer;
    // 1966078 leaves a remainder of 2 when divided by 4, so the reservation after it starts at an
    // offset aligned for neither a float nor a double.
    DataChunk* indices = buffer.allocate_chunk(nullptr, 1, 1966078);
    const int32_t at = buffer.malloc(64);
    ASSERT_EQ(at % 4, 2);
    buffer.storeI32(at, -123456789);
    buffer.storeF64(at + 4, 0.1);
    buffer.storeF32(at + 12, 2.5f);
    buffer.storeU16(at + 16, 65534);
    EXPECT_EQ(buffer.loadI32(at), -123456789);
    EXPECT_EQ(buffer.loadF64(at + 4), 0.1);
    EXPECT_EQ(buffer.loadF32(at + 12), 2.5f);
    EXPECT_EQ(buffer.loadU16(at + 16), 65534);
    // Little-endian bytes.
    EXPECT_EQ(buffer.data()[at], 0xEB);
    // -123456789 is 0xF8A432EB in two's complement, so the lowest address holds EB and the highest
    // F8.
    EXPECT_EQ(buffer.data()[at + 3], 0xF8);
    indices->dispose();
}

TEST(RenderDataBuffer, AReservationPastTwoGibibytesRaises) {
    // The length stops at the last whole mebibyte that offsets reach.
    EXPECT_EQ(RenderDataBuffer::GrownLength(2046 * MiB, 2046 * MiB + 1), 2047 * MiB);
    EXPECT_EQ(RenderDataBuffer::GrownLength(2 * MiB, 2047 * MiB), 2047 * MiB);
    RenderDataBuffer buffer;
    buffer.malloc(16);
    const auto error = [&](int32_t size) {
        try {
            buffer.malloc(size);
        } catch (const KestrelError& e) {
            return e.toString();
        }
        return std::string("no error");
    };
    // The 16 bytes already reserved count as well: 16 + 2147483647 = 2147483663, which int32_t
    // cannot hold, so the demand has to be summed in a wider type.
    EXPECT_EQ(error(2147483647),
              "render_buffer_overflow: Render scratch memory demand of 2147483663 bytes is past "
              "2146435072");
    EXPECT_EQ(error(-1), "render_buffer_overflow: Render scratch memory reservation of -1 bytes");
    // A refused reservation leaves both the pointer and the capacity as they were.
    EXPECT_EQ(buffer.buffer_ptr(), 16);
    EXPECT_EQ(buffer.buffer_capacity(), 2 * MiB);
}

// The case runs in a child process, which the web build has none of.
#if GTEST_HAS_DEATH_TEST
// AddressSanitizer reserves far more address space than any limit the case below could set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRenderBufferAddressLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test has its own nested condition because a preprocessor without __has_feature could
// not parse the call beside the defined check.
constexpr bool kRenderBufferAddressLimitWorks = false;
#else
constexpr bool kRenderBufferAddressLimitWorks = true;
#endif
#else
constexpr bool kRenderBufferAddressLimitWorks = true;
#endif

TEST(RenderDataBuffer, AGrowthThatRunsOutOfMemoryKeepsTheOldRegion) {
    if (!kRenderBufferAddressLimitWorks)
        GTEST_SKIP() << "the address space limit does not work under AddressSanitizer";
    // In a child process whose address space is capped, so that the growth's allocation fails.
    EXPECT_EXIT(
        {
            RenderDataBuffer buffer;
            const int32_t first = buffer.malloc(MiB);
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            rlimit capped = limit;
            for (rlim_t probe = 64 * MiB;; probe += 64 * MiB) {
                // The smallest cap above what the process already maps.
                capped.rlim_cur = probe;
                if (setrlimit(RLIMIT_AS, &capped) == 0) {
                    // An accepted limit does not prove that there is room under it, so a trial
                    // block decides. If 128 MiB leaves too little and 192 MiB yields the block,
                    // the loop stops at 192 MiB, far below what the growth asks for.
                    void* room = std::malloc(32 * MiB);
                    if (room) {
                        std::free(room);
                        break;
                    }
                }
            }
            bool threw = false;
            try {
                buffer.malloc(1536 * MiB);
            } catch (const std::bad_alloc&) {
                // The exception must leave the capacity at 2 MiB; had it been raised before the
                // allocation failed, the write below would run past the region.
                threw = true;
            }
            // The next frame writes within the capacity the region really has.
            buffer.reset();
            const int32_t last = buffer.malloc(buffer.buffer_capacity()) + 2 * MiB - 4;
            buffer.storeI32(last, 7);
            std::exit(threw && first == 0 && buffer.buffer_capacity() == 2 * MiB &&
                              buffer.loadI32(last) == 7
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

TEST(DataChunk, RecordsComeBackNewestFirst) {
    DataChunk* a = DataChunk::Make(nullptr, 1, 0, 10);
    DataChunk* b = DataChunk::Make(a, 2, 10, 30);
    EXPECT_EQ(b->next, a);
    // The pool works as a stack: a goes in first and b second, so the next Make returns b and the
    // one after it a.
    a->dispose();
    b->dispose();
    DataChunk* again = DataChunk::Make(nullptr, 3, 5, 6);
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->cur, 5);
    EXPECT_EQ(DataChunk::Make(nullptr, 0, 0, 0), a);
    a->dispose();
    again->dispose();
}

TEST(LargeZeroData, LengthensAndNeverShortens) {
    // Other code in the process may have lengthened the block already, so the test adds to the
    // length it finds instead of assuming an empty one.
    const size_t before = LargeZeroData::Get(0).size();
    const auto& zeros = LargeZeroData::Get(before + 100);
    EXPECT_EQ(zeros.size(), before + 100);
    EXPECT_EQ(LargeZeroData::Get(1).size(), before + 100);
    for (uint8_t b : zeros)
        ASSERT_EQ(b, 0);
}

}  // namespace
}  // namespace kestrel
