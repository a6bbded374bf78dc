// SPDX-License-Identifier: MIT
#include <qvcombobox/LineList.h>

#include "private/LineStorageProbe.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace qv {

namespace {
// Appended lines fill blocks of this size; a longer line gets a block of its own.
constexpr size_t BlockSize = 64 * 1024;
// Replaced lines leave their old bytes behind; past this much (and more than the
// live bytes) the list copies its lines into fresh blocks.
constexpr size_t WasteLimit = 1 << 20;
// How far into its block a line held in 8 bytes may reach.
constexpr size_t NarrowReach = UINT32_MAX;

// A line held in 8 bytes: where it starts in the list's block, and its size.
struct Span {
    uint32_t offset, size;
};

bool Within(std::string_view line, const String& block) {
    const auto at = reinterpret_cast<uintptr_t>(line.data());
    const auto start = reinterpret_cast<uintptr_t>(block.data());
    return at >= start && at - start <= block.size() && line.size() <= block.size() - (at - start);
}
} // namespace

struct LineList::State {
    std::vector<std::shared_ptr<const String>> blocks; // keep the bytes alive
    std::shared_ptr<String> open;                      // the block this list alone may append to
    // While every line lies in the block at `base` (within NarrowReach bytes of
    // it), the lines are spans of it; once one does not, they are views.
    const char* base = nullptr;
    std::vector<Span> narrow;
    std::vector<std::string_view> wide;
    bool isWide = false;
    size_t liveBytes = 0;   // bytes that the lines refer to
    size_t wastedBytes = 0; // bytes of replaced lines, left in the blocks
    // A list selected through a shared order (SelectShared): line i is line
    // order[i] of `source`, which holds places of its own, until the first
    // change makes the list's own places (Mutable).
    std::shared_ptr<const State> source;
    std::shared_ptr<const std::vector<uint32_t>> order;

    size_t Size() const { return order ? order->size() : isWide ? wide.size() : narrow.size(); }
    size_t Capacity() const { return isWide ? wide.capacity() : narrow.capacity(); }
    void Reserve(size_t lines) { isWide ? wide.reserve(lines) : narrow.reserve(lines); }
    void PrefetchPlace(size_t index) const {
        if (isWide)
            __builtin_prefetch(&wide[index]);
        else
            __builtin_prefetch(&narrow[index]);
    }
    // Lines read through the order, the places of those some lines ahead
    // asked for, so that their fetches from memory overlap.
    void ViewsThroughOrder(size_t first, size_t count, std::string_view* views) const {
        constexpr size_t Ahead = 16;
        for (size_t i = 0; i < count; ++i) {
            if (i + Ahead < count && source) {
                const uint32_t ahead = (*order)[first + i + Ahead];
                if (ahead < source->Size())
                    source->PrefetchPlace(ahead);
            }
            views[i] = At(first + i);
        }
    }
    std::string_view At(size_t index) const {
        if (order) {
            const uint32_t line = (*order)[index];
            return source && line < source->Size() ? source->At(line) : std::string_view();
        }
        return isWide ? wide[index] : ViewOf(narrow[index]);
    }
    // The line that a span of the block at `base` holds.
    std::string_view ViewOf(Span span) const {
        return span.size == 0 ? std::string_view()
                              : std::string_view(base + span.offset, span.size);
    }
    // The span of a line that lies in the block at `base` (or is empty).
    Span SpanOf(std::string_view line) const {
        return line.empty() ? Span{0, 0}
                            : Span{uint32_t(line.data() - base), uint32_t(line.size())};
    }
    // Whether a line that lies in `block` can be held in 8 bytes here.
    bool Narrows(std::string_view line, const String& block) const {
        return !isWide &&
               (line.empty() ||
                (base == block.data() && size_t(line.data() - base) + line.size() <= NarrowReach));
    }
    // Holds the lines as views from now on; changes nothing when it raises.
    void Widen() {
        if (isWide)
            return;
        std::vector<std::string_view> views;
        views.reserve(narrow.capacity());
        for (size_t i = 0; i < narrow.size(); ++i)
            views.push_back(At(i));
        wide = std::move(views);
        narrow = {};
        isWide = true;
    }
    // Each of these needs room made first (a line in `block`, capacity for it).
    void Push(std::string_view line, const String& block) {
        if (Narrows(line, block))
            narrow.push_back(SpanOf(line));
        else
            wide.push_back(line);
    }
    void Insert(size_t index, std::string_view line, const String& block) {
        if (Narrows(line, block))
            narrow.insert(narrow.begin() + std::ptrdiff_t(index), SpanOf(line));
        else
            wide.insert(wide.begin() + std::ptrdiff_t(index), line);
    }
    void Set(size_t index, std::string_view line, const String& block) {
        if (Narrows(line, block))
            narrow[index] = SpanOf(line);
        else
            wide[index] = line;
    }
    // The same lines with places of their own, for a list selected through an
    // order.
    std::shared_ptr<State> Placed() const {
        auto state = std::make_shared<State>();
        state->blocks = blocks;
        state->isWide = source && source->isWide;
        state->base = source ? source->base : nullptr;
        state->Reserve(Size());
        for (size_t i = 0; i < Size(); ++i) {
            const std::string_view line = At(i);
            if (state->isWide)
                state->wide.push_back(line);
            else
                state->narrow.push_back(state->SpanOf(line));
            state->liveBytes += line.size();
        }
        return state;
    }
    // `state`, or its lines with places of their own when it reads them
    // through an order.
    static std::shared_ptr<const State> Direct(const std::shared_ptr<State>& state) {
        if (state && state->order)
            return state->Placed();
        return state;
    }
    // Makes ready to take `other`'s lines: whether they can stay 8 bytes each
    // (both hold spans of one block, or one side holds only empty lines), else
    // the lines are held as views from now on.
    bool TakesSpansOf(const State& other) {
        const bool spans = !isWide && !other.isWide &&
                           (other.base == base || other.liveBytes == 0 || liveBytes == 0);
        if (!spans)
            Widen();
        else if (liveBytes == 0 && other.liveBytes > 0)
            base = other.base; // all its own lines are empty: any block will do
        return spans;
    }
};

namespace {
// The block a stored line lies in: the open one, or none for an empty line.
const String& BlockOf(const std::shared_ptr<String>& open) {
    static const String none;
    return open ? *open : none;
}
} // namespace

LineList::LineList(std::initializer_list<std::string_view> lines) {
    Reserve(lines.size());
    for (std::string_view line : lines)
        Add(line);
}

LineList::LineList(const std::vector<String>& lines) {
    Reserve(lines.size());
    for (const String& line : lines)
        Add(line);
}

LineList::LineList(std::shared_ptr<const String> bytes) : FState(std::make_shared<State>()) {
    if (bytes->size() <= NarrowReach)
        FState->base = bytes->data();
    else
        FState->isWide = true;
    FState->blocks.push_back(std::move(bytes));
}

LineList::LineList(std::shared_ptr<const String> bytes, std::vector<std::string_view> views) {
    if (views.empty())
        return;
    *this = LineList(std::move(bytes));
    Reserve(views.size());
    for (std::string_view line : views)
        AddView(line);
}

size_t LineList::Count() const {
    return FState ? FState->Size() : 0;
}

std::string_view LineList::operator[](size_t index) const {
    return FState->At(index);
}

void LineList::Views(size_t first, size_t count, std::string_view* views) const {
    const State& state = *FState;
    if (state.order) {
        state.ViewsThroughOrder(first, count, views);
        return;
    }
    if (state.isWide) {
        std::copy_n(state.wide.begin() + ptrdiff_t(first), count, views);
        return;
    }
    const Span* spans = state.narrow.data() + first;
    for (size_t i = 0; i < count; ++i)
        views[i] = state.ViewOf(spans[i]);
}

void LineList::Clear() {
    FState.reset();
}

std::vector<String> LineList::ToVector() const {
    std::vector<String> result;
    result.reserve(Count());
    for (size_t i = 0; i < Count(); ++i)
        result.emplace_back((*this)[i]);
    return result;
}

bool LineList::operator==(const LineList& other) const {
    if (Count() != other.Count())
        return false;
    for (size_t i = 0; i < Count(); ++i)
        if ((*this)[i] != other[i])
            return false;
    return true;
}

LineList::State& LineList::Mutable() {
    if (!FState) {
        FState = std::make_shared<State>();
    } else if (FState->order) {
        FState = FState->Placed();
    } else if (FState.use_count() > 1) {
        auto copy = std::make_shared<State>(*FState);
        copy->open.reset(); // the open block stays with the original
        FState = std::move(copy);
    }
    return *FState;
}

void LineList::ReserveMore(size_t lines, size_t bytes) {
    State& state = Mutable();
    if (bytes > 0 && (!state.open || state.open->capacity() - state.open->size() < bytes)) {
        auto block = std::make_shared<String>();
        block->reserve(std::max(BlockSize, bytes));
        // Lines held in 8 bytes all lie in one block: a list of empty lines
        // takes this one; any other is widened below.
        if (!state.isWide && state.liveBytes == 0 && block->capacity() <= NarrowReach)
            state.base = block->data();
        state.blocks.push_back(block);
        state.open = std::move(block);
    }
    if (bytes > 0 && !state.isWide &&
        (state.base != state.open->data() || state.open->size() + bytes > NarrowReach))
        state.Widen(); // the new bytes lie outside the lines' one block
    const size_t size = state.Size();
    if (state.Capacity() - size < lines)
        state.Reserve(std::max(size + lines, size * 2));
}

std::string_view LineList::Store(std::string_view line) {
    if (line.empty())
        return {};
    ReserveMore(0, line.size());
    State& state = *FState;
    // Within its capacity a block never moves, so earlier views stay valid.
    const size_t at = state.open->size();
    state.open->append(line);
    return std::string_view(state.open->data() + at, line.size());
}

void LineList::Reserve(size_t lines) {
    Mutable().Reserve(lines);
}

void LineList::Add(std::string_view line) {
    ReserveMore(1, 0);
    const std::string_view stored = Store(line);
    State& state = *FState;
    state.Push(stored, BlockOf(state.open));
    state.liveBytes += line.size();
}

void LineList::AddView(std::string_view line) {
    // The way of a file's lines, a million at a time: into room made for
    // them, as 8 bytes each, in a list that is this one's alone.
    if (FState && FState.use_count() == 1 && !FState->order && !FState->isWide &&
        !FState->blocks.empty() && FState->narrow.size() < FState->narrow.capacity()) {
        State& own = *FState;
        const String& block = *own.blocks.front();
        if (Within(line, block) && own.Narrows(line, block)) {
            own.narrow.push_back(own.SpanOf(line));
            own.liveBytes += line.size();
            return;
        }
    }
    State& state = Mutable();
    if (state.blocks.empty() || !Within(line, *state.blocks.front())) {
        Add(line);
        return;
    }
    const String& block = *state.blocks.front();
    if (!state.Narrows(line, block))
        state.Widen();
    ReserveMore(1, 0);
    state.Push(line, block);
    state.liveBytes += line.size();
}

void LineList::Insert(size_t index, std::string_view line) {
    ReserveMore(1, 0);
    const std::string_view stored = Store(line);
    State& state = *FState;
    state.Insert(index, stored, BlockOf(state.open));
    state.liveBytes += line.size();
}

void LineList::Set(size_t index, std::string_view line) {
    State& state = Mutable();
    const size_t old = state.At(index).size();
    const std::string_view stored = Store(line);
    state.Set(index, stored, BlockOf(state.open));
    state.liveBytes = state.liveBytes - old + line.size();
    state.wastedBytes += old;
    CompactIfWasteful();
}

void LineList::AddAll(const LineList& other) {
    if (other.IsEmpty())
        return;
    if (IsEmpty()) {
        FState = other.FState;
        return;
    }
    // `other` may be this list; read through an order, its lines get places first.
    const std::shared_ptr<const State> keep = State::Direct(other.FState);
    State& state = Mutable();
    if (state.TakesSpansOf(*keep)) {
        state.narrow.reserve(state.narrow.size() + keep->narrow.size());
        AdoptBlocks(*keep);
        state.narrow.insert(state.narrow.end(), keep->narrow.begin(), keep->narrow.end());
    } else {
        state.wide.reserve(state.wide.size() + keep->Size());
        AdoptBlocks(*keep);
        for (size_t i = 0; i < keep->Size(); ++i)
            state.wide.push_back(keep->At(i));
    }
    state.liveBytes += keep->liveBytes;
}

void LineList::InsertAll(const std::vector<size_t>& before, const LineList& lines) {
    if (lines.IsEmpty())
        return;
    // `lines` may be this list; read through an order, its lines get places first.
    const std::shared_ptr<const State> keep = State::Direct(lines.FState);
    State& state = Mutable();
    const bool narrow = state.TakesSpansOf(*keep);
    const size_t old = state.Size(), added = keep->Size();
    if (state.Capacity() - old < added)
        state.Reserve(std::max(old + added, old * 2));
    AdoptBlocks(*keep);
    // Merged from the back, each line moved once.
    auto merge = [&](auto& held, auto lineOf) {
        held.resize(old + added);
        size_t line = old, to = old + added;
        for (size_t k = added; k-- > 0;) {
            while (line > before[k])
                held[--to] = held[--line];
            held[--to] = lineOf(k);
        }
    };
    if (narrow)
        merge(state.narrow, [&](size_t k) { return keep->narrow[k]; });
    else
        merge(state.wide, [&](size_t k) { return keep->At(k); });
    state.liveBytes += keep->liveBytes;
}

void LineList::AdoptBlocks(const State& other) {
    State& state = *FState;
    std::unordered_set<const String*> held;
    for (const auto& block : state.blocks)
        held.insert(block.get());
    for (const auto& block : other.blocks)
        if (held.insert(block.get()).second)
            state.blocks.push_back(block);
}

namespace {
// Lines already in order (a sorted list sorted again) are shared as they are.
template <class Index> bool InOrder(const LineList& source, const std::vector<Index>& indices) {
    return indices.size() == source.Count() &&
           std::all_of(indices.begin(), indices.end(),
                       [i = size_t{0}](size_t index) mutable { return index == i++; });
}
} // namespace

template <class Index>
LineList LineList::SelectAt(const LineList& source, const std::vector<Index>& indices) {
    LineList result;
    if (indices.empty())
        return result;
    if (InOrder(source, indices))
        return source;
    result.FState = std::make_shared<State>();
    State& state = *result.FState;
    const std::shared_ptr<const State> direct = State::Direct(source.FState);
    const State* from = direct.get();
    const size_t count = source.Count();
    if (from && from->isWide) {
        state.isWide = true;
        state.wide.reserve(indices.size());
        for (size_t i : indices)
            state.wide.push_back(i < count ? from->wide[i] : std::string_view());
    } else {
        state.base = from ? from->base : nullptr;
        state.narrow.reserve(indices.size());
        for (size_t i : indices)
            state.narrow.push_back(i < count ? from->narrow[i] : Span{0, 0});
    }
    for (size_t i = 0; i < state.Size(); ++i)
        state.liveBytes += state.At(i).size();
    if (from)
        state.blocks = from->blocks;
    return result;
}

LineList LineList::Select(const LineList& source, const std::vector<size_t>& indices) {
    return SelectAt(source, indices);
}

LineList LineList::Select32(const LineList& source, const std::vector<uint32_t>& indices) {
    return SelectAt(source, indices);
}

LineList LineList::SelectShared(const LineList& source,
                                std::shared_ptr<const std::vector<uint32_t>> indices) {
    LineList result;
    if (indices->empty())
        return result;
    if (InOrder(source, *indices))
        return source;
    result.FState = std::make_shared<State>();
    State& state = *result.FState;
    state.source = State::Direct(source.FState);
    if (state.source)
        state.blocks = state.source->blocks;
    state.order = std::move(indices);
    return result;
}

size_t LineStorageProbe::HeldBytes(const LineList& lines) {
    size_t bytes = 0;
    if (lines.FState)
        for (const auto& block : lines.FState->blocks)
            bytes += block->size();
    return bytes;
}

void LineList::CompactIfWasteful() {
    const State& state = *FState;
    if (state.wastedBytes < WasteLimit || state.wastedBytes < state.liveBytes)
        return;
    try {
        LineList fresh;
        fresh.Reserve(state.Size());
        for (size_t i = 0; i < state.Size(); ++i)
            fresh.Add(state.At(i));
        FState = std::move(fresh.FState);
    } catch (const std::bad_alloc&) {
        // Kept as it is: wasteful, but whole.
    }
}

} // namespace qv
