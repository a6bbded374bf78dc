// SPDX-License-Identifier: MIT
#include "TLines.h"

#include <algorithm>
#include <unordered_set>

namespace qv {

// The storage behind a list, which several lists may share until one of them changes. A line is a
// view into one of the blocks, or an empty view, so a block has to stay in the vector while a line
// points into it.
struct TLines::State {
    std::vector<std::shared_ptr<const String>> blocks; // keep the bytes alive
    std::shared_ptr<String> open;                      // the block this list alone may append to
    std::vector<std::string_view> lines;
    size_t liveBytes = 0;   // bytes that the lines refer to
    size_t wastedBytes = 0; // bytes of replaced lines, left in the blocks
};

namespace {
// Appended lines fill blocks of this size; a longer line gets a block of its own.
constexpr size_t BlockSize = 64 * 1024;
// Replaced lines leave their old bytes behind; past this much (and more than the
// live bytes) the list copies its lines into fresh blocks.
constexpr size_t WasteLimit = 1 << 20;

size_t SizeOf(const std::vector<std::string_view>& lines) {
    size_t bytes = 0;
    for (std::string_view line : lines)
        bytes += line.size();
    return bytes;
}
} // namespace

TLines::TLines(std::initializer_list<std::string_view> lines) {
    reserve(lines.size());
    for (std::string_view line : lines)
        push_back(line);
}

TLines::TLines(const std::vector<String>& lines) {
    reserve(lines.size());
    for (const String& line : lines)
        push_back(line);
}

// The views must point into `bytes` or be empty. No open block is set, so the first line added
// later starts a block of its own. With no views the buffer is not kept.
TLines::TLines(std::shared_ptr<const String> bytes, std::vector<std::string_view> views) {
    if (views.empty())
        return;
    FState = std::make_shared<State>();
    FState->liveBytes = SizeOf(views);
    FState->lines = std::move(views);
    FState->blocks.push_back(std::move(bytes));
}

size_t TLines::size() const {
    // A list without a state is an empty list.
    return FState ? FState->lines.size() : 0;
}

// Not checked: the index must be below size(), which also rules out a list without a state.
std::string_view TLines::operator[](size_t index) const {
    return FState->lines[index];
}

void TLines::clear() {
    FState.reset();
}

std::vector<String> TLines::ToVector() const {
    std::vector<String> result;
    result.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        result.emplace_back((*this)[i]);
    return result;
}

bool TLines::operator==(const TLines& other) const {
    if (size() != other.size())
        return false;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] != other[i])
            return false;
    return true;
}

// Gives a state that this list alone holds, and has to be called before a change. A shared state
// is copied first, but only its views and block pointers, not the text.
TLines::State& TLines::Mutable() {
    if (!FState) {
        FState = std::make_shared<State>();
    } else if (FState.use_count() > 1) {
        auto copy = std::make_shared<State>();
        copy->blocks = FState->blocks;
        copy->lines = FState->lines;
        copy->liveBytes = FState->liveBytes;
        copy->wastedBytes = FState->wastedBytes;
        FState = std::move(copy); // the open block stays with the original
    }
    return *FState;
}

void TLines::ReserveMore(size_t lines, size_t bytes) {
    State& state = Mutable();
    // Grows to at least double, so adding lines one by one does not reallocate each time: 100
    // lines in a full vector make room for 200.
    if (state.lines.capacity() - state.lines.size() < lines)
        state.lines.reserve(std::max(state.lines.size() + lines, state.lines.size() * 2));
    // A line is not split across blocks: with 10 bytes left, a line of 20 starts a new block and
    // the 10 stay unused.
    if (bytes > 0 && (!state.open || state.open->capacity() - state.open->size() < bytes)) {
        auto block = std::make_shared<String>();
        block->reserve(std::max(BlockSize, bytes));
        state.blocks.push_back(block);
        state.open = std::move(block);
    }
}

std::string_view TLines::Store(std::string_view line) {
    if (line.empty())
        return {};
    ReserveMore(0, line.size());
    State& state = *FState;
    // Within its capacity a block never moves, so earlier views stay valid.
    const size_t at = state.open->size();
    state.open->append(line);
    return std::string_view(state.open->data() + at, line.size());
}

void TLines::reserve(size_t lines) {
    Mutable().lines.reserve(lines);
}

void TLines::push_back(std::string_view line) {
    // The slot is reserved before the text is stored, so running out of memory in either step
    // leaves the lines as they were.
    ReserveMore(1, 0);
    State& state = *FState;
    state.lines.push_back(Store(line));
    state.liveBytes += line.size();
}

void TLines::insert(size_t index, std::string_view line) {
    // Also keeps begin() below valid: Store asks for no more line slots, so the vector does not
    // move. The index may equal size(), which appends.
    ReserveMore(1, 0);
    State& state = *FState;
    state.lines.insert(state.lines.begin() + std::ptrdiff_t(index), Store(line));
    state.liveBytes += line.size();
}

// Replacing 10 bytes with 4 lowers the live count by 6 and raises the waste by 10. Views taken
// from the list earlier may end here, since compaction can release the blocks they point into.
void TLines::set(size_t index, std::string_view line) {
    State& state = Mutable();
    const size_t old = state.lines[index].size();
    state.lines[index] = Store(line);
    state.liveBytes = state.liveBytes - old + line.size();
    state.wastedBytes += old;
    CompactIfWasteful();
}

void TLines::append(const TLines& other) {
    if (other.empty())
        return;
    if (empty()) {
        // Shares the other list's state; the copy waits until one of the two changes.
        FState = other.FState;
        return;
    }
    // The extra reference makes Mutable copy the state in that case, so the insert below reads a
    // different vector from the one it grows.
    const std::shared_ptr<State> keep = other.FState; // `other` may be this list
    State& state = Mutable();
    state.lines.reserve(state.lines.size() + keep->lines.size());
    // Blocks come before the lines, so no view is added whose bytes are not held.
    AdoptBlocks(*keep);
    state.lines.insert(state.lines.end(), keep->lines.begin(), keep->lines.end());
    state.liveBytes += keep->liveBytes;
}

void TLines::AdoptBlocks(const State& other) {
    State& state = *FState;
    // Lists that once shared a state have blocks in common; a block held twice would be counted
    // twice by HeldBytes.
    std::unordered_set<const String*> held;
    for (const auto& block : state.blocks)
        held.insert(block.get());
    for (const auto& block : other.blocks)
        if (held.insert(block.get()).second)
            state.blocks.push_back(block);
}

// Line k of the result is source line indices[k]. Indices may repeat, and one past the end gives
// an empty line: {2, 0, 9} on a, b, c gives c, a and "". The result holds all of the source's
// blocks, however few lines it takes.
TLines TLines::Select(const TLines& source, const std::vector<size_t>& indices) {
    TLines result;
    if (indices.empty())
        return result;
    // Lines already in order (a sorted list sorted again) are shared as they are.
    if (indices.size() == source.size() &&
        std::all_of(indices.begin(), indices.end(),
                    [i = size_t{0}](size_t index) mutable { return index == i++; }))
        return source;
    result.FState = std::make_shared<State>();
    State& state = *result.FState;
    state.lines.reserve(indices.size());
    for (size_t i : indices)
        state.lines.push_back(i < source.size() ? source[i] : std::string_view());
    state.liveBytes = SizeOf(state.lines);
    if (source.FState)
        state.blocks = source.FState->blocks;
    return result;
}

size_t TLines::HeldBytes() const {
    // Counts the text in the blocks, including replaced lines, but not their unused capacity.
    size_t bytes = 0;
    if (FState)
        for (const auto& block : FState->blocks)
            bytes += block->size();
    return bytes;
}

void TLines::CompactIfWasteful() {
    const State& state = *FState;
    // Both limits must be reached: 2 MiB wasted beside 3 MiB live stays, beside 1 MiB live it is
    // copied.
    if (state.wastedBytes < WasteLimit || state.wastedBytes < state.liveBytes)
        return;
    try {
        TLines fresh;
        fresh.reserve(state.lines.size());
        for (std::string_view line : state.lines)
            fresh.push_back(line);
        // Swapped in only once complete, as the loop above still reads from the old blocks.
        FState = std::move(fresh.FState);
    } catch (const std::bad_alloc&) {
        // Kept as it is: wasteful, but whole.
    }
}

} // namespace qv
