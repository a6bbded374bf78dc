// SPDX-License-Identifier: MIT
#pragma once

#include <qvcombobox/QVExport.h>
#include <qvcombobox/SysUtils.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace qv {

/// A list of lines in compact, shared storage: the bytes live in a few large
/// blocks (a file's own buffer, or blocks that appends fill). Each line is held
/// as 8 bytes (where it starts in the list's one block, and its size) while all
/// of the list's lines lie in one block of under 4 GiB, as a file's lines do,
/// and as a view of 16 bytes otherwise (or in 4, read through an order that
/// lists share: SelectShared). Copying a list shares everything; the
/// first change to a shared list copies its lines' places (never the bytes), so
/// the lists of a combo box, its value list and the list boxes that mirror them
/// can hold the same lines at no cost. Not for use by several threads at once,
/// except for reading. Each change keeps the list as it was when it raises
/// std::bad_alloc.
class QV_EXPORT LineList {
public:
    LineList() = default;
    /// A list of copies of `lines`.
    LineList(std::initializer_list<std::string_view> lines);
    /// A list of copies of `lines`.
    LineList(const std::vector<String>& lines); // NOLINT: lists of strings convert
    /// Lines that are views into `bytes`, which the list keeps alive.
    LineList(std::shared_ptr<const String> bytes, std::vector<std::string_view> views);
    /// No lines yet; keeps `bytes` alive for the lines that AddView adds.
    explicit LineList(std::shared_ptr<const String> bytes);

    /// The number of lines.
    size_t Count() const;
    /// Whether there is no line.
    bool IsEmpty() const { return Count() == 0; }
    /// Line `index` (below Count()), valid until the list changes.
    std::string_view operator[](size_t index) const;
    /// Lines `first` to `first + count - 1` (within Count()) into `views`, at
    /// the cost of one call: for a pass over many lines.
    void Views(size_t first, size_t count, std::string_view* views) const;
    /// Whether both are copies of one list, neither changed since: the same
    /// lines, known without comparing them.
    bool SharesLinesWith(const LineList& other) const { return FState == other.FState; }
    /// Every line, in order, as copies.
    std::vector<String> ToVector() const;
    /// Whether both hold the same lines, in the same order.
    bool operator==(const LineList& other) const;

    /// Makes room for `lines` lines in all.
    void Reserve(size_t lines);
    /// Makes room for `lines` more lines of `bytes` bytes in all, so that pushing
    /// them cannot fail.
    void ReserveMore(size_t lines, size_t bytes);
    /// Appends a copy of `line`.
    void Add(std::string_view line);
    /// Appends a line that lies within the bytes given to the constructor,
    /// sharing them; a line anywhere else is copied, as Add does.
    void AddView(std::string_view line);
    /// Replaces line `index` with a copy of `line`.
    void Set(size_t index, std::string_view line);
    /// Inserts a copy of `line` before line `index` (Count() appends).
    void Insert(size_t index, std::string_view line);
    /// Appends `other`'s lines, sharing their bytes.
    void AddAll(const LineList& other);
    /// Inserts the lines of `lines`, in their order, line k before the line
    /// that is at index before[k] now (before.size() == lines.Count(), in
    /// ascending order; Count() appends), sharing their bytes, in one pass.
    void InsertAll(const std::vector<size_t>& before, const LineList& lines);
    /// Removes every line.
    void Clear();

    /// The lines at `indices` of `source`, in that order (an index at or beyond its
    /// end gives an empty line); the bytes are shared, not copied.
    static LineList Select(const LineList& source, const std::vector<size_t>& indices);
    /// Select with 32-bit indices, which a list's line count always fits: half
    /// the memory for the order of a long list.
    static LineList Select32(const LineList& source, const std::vector<uint32_t>& indices);
    /// Select32 that keeps `indices` (shared, not copied) and reads the lines of
    /// `source` through them until the list is first changed: 4 bytes a line,
    /// and lists selected by the same indices share them. `source`'s own places
    /// stay held meanwhile, so this is for an order of about all of its lines,
    /// such as a sort's.
    static LineList SelectShared(const LineList& source,
                                 std::shared_ptr<const std::vector<uint32_t>> indices);

private:
    friend class LineStorageProbe; ///< this library's own tests' view of the storage

    struct State; ///< the blocks and the views, shared between copies

    template <class Index>
    static LineList SelectAt(const LineList& source, const std::vector<Index>& indices);
    State& Mutable();
    std::string_view Store(std::string_view line);
    void AdoptBlocks(const State& other);
    void CompactIfWasteful();

    std::shared_ptr<State> FState;
};

} // namespace qv
