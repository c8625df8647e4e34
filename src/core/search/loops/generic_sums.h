// The sums over the template's pixels at every offset, for any template:
// written once and included once for each instruction set, inside that set's
// namespace and after its vector operations, so no include guard.
//
// everySum<V>(job) works out a job's sums with the vector operations V, a
// class of the including file's (SadVectors for absolute differences,
// ProductVectors for products) with:
//   Pixel, TemplateValue   the picture's and the template's value types;
//   Offsets                how many consecutive offsets one Sums covers;
//   GroupPixels            template values taken at once, in a Group;
//   Rows                   offset rows whose sums are worked out together;
//   SharesLines            whether each picture line read serves all those
//                          rows (or each template row's group serves them);
//   GroupsBetweenWidening  how many groups a Sums takes before it must be
//                          widened (sets whose sums never overflow say
//                          NoWidening, a number past any template's);
//   Sums, Line, Group      the sums of Offsets offsets, picture values as
//                          add() reads them, template values as it takes them;
//   clear(Sums&), line(const Pixel*), group(const TemplateValue*),
//   add(Sums&, const Line&, const Group&),
//   store(const Sums&, std::uint32_t* sums, int count)  the first `count`
//                          sums in the order of the offsets.
// Sets whose sums must be widened also have
//   Wide                   the same sums in wider lanes;
//   clear(Wide&), widen(Wide&, Sums&) (adds the Sums and clears them), and
//   store(const Wide&, std::uint32_t* sums, int count).
// The Wide sums are kept only for templates with more groups than
// GroupsBetweenWidening, so that a small template's unit holds no more than
// its Sums.
// A template of at most FixedGroups groups a row has its loops unrolled for
// its width.

inline constexpr int FixedGroups = 4;

// What the loops of one unit read: the picture from offset x0 of offset row
// y on, the template, and how many groups a template row has (Groups, or the
// job's where Groups is 0).
template <class V, int Groups> struct UnitReads {
    const typename V::Pixel* picture;
    std::ptrdiff_t pictureStride;
    const typename V::TemplateValue* templ;
    std::ptrdiff_t templateStride;
    int templateRows;
    int runtimeGroups;

    [[nodiscard]] int groups() const { return Groups > 0 ? Groups : runtimeGroups; }
    [[nodiscard]] const typename V::Pixel* line(int t) const { return picture + t * pictureStride; }
    [[nodiscard]] typename V::Group group(int row, int group) const {
        return V::group(templ + row * templateStride + group * V::GroupPixels);
    }
};

// Picture line y + t is template row t - j of offset row y + j: each line is
// read once for all the Rows offset rows of a unit. Only the first and the
// last Rows - 1 lines lack a template row for some of them: `Every` says that
// line t has one for every offset row.
template <class V, int Rows, int Groups, bool Every>
[[gnu::always_inline]] inline void addLine(typename V::Sums (&sums)[Rows],
                                           const UnitReads<V, Groups>& reads, int t, int firstGroup,
                                           int endGroup) {
    const typename V::Pixel* line = reads.line(t);
#pragma GCC unroll 4
    for (int group = firstGroup; group < endGroup; ++group) {
        const typename V::Line values = V::line(line + group * V::GroupPixels);
#pragma GCC unroll 16
        for (int j = 0; j < Rows; ++j) {
            const int row = t - j;
            if (!Every && (row < 0 || row >= reads.templateRows)) {
                continue;
            }
            V::add(sums[j], values, reads.group(row, group));
        }
    }
}

// Template row `row`'s groups [firstGroup, endGroup) for every offset row of
// the unit: each group read once for all of them.
// V may also take a Line as two Reads, the second of which is the first of
// the next group's Line (read(const Pixel*), add(Sums&, const Read&, const
// Read&, const Group&)): a template row of a few groups then has its groups
// held and each offset row's line read once along it.
template <class V>
concept ReadsOverlap = requires(const typename V::Pixel* at, typename V::Sums& sums,
                                const typename V::Read& read, const typename V::Group& group) {
    V::read(at);
    V::add(sums, read, read, group);
};

template <class V, int Rows, int Groups>
requires(Groups > 0 && ReadsOverlap<V>)
    [[gnu::always_inline]] inline void addTemplateRow(typename V::Sums (&sums)[Rows],
                                                      const UnitReads<V, Groups>& reads, int row,
                                                      int firstGroup, int endGroup) {
    typename V::Group values[Groups];
#pragma GCC unroll 4
    for (int group = firstGroup; group < endGroup; ++group) {
        values[group] = reads.group(row, group);
    }
#pragma GCC unroll 16
    for (int j = 0; j < Rows; ++j) {
        const typename V::Pixel* line = reads.line(row + j);
        typename V::Read at = V::read(line + firstGroup * V::GroupPixels);
#pragma GCC unroll 4
        for (int group = firstGroup; group < endGroup; ++group) {
            const typename V::Read next = V::read(line + (group + 1) * V::GroupPixels);
            V::add(sums[j], at, next, values[group]);
            at = next;
        }
    }
}

template <class V, int Rows, int Groups>
[[gnu::always_inline]] inline void addTemplateRow(typename V::Sums (&sums)[Rows],
                                                  const UnitReads<V, Groups>& reads, int row,
                                                  int firstGroup, int endGroup) {
#pragma GCC unroll 4
    for (int group = firstGroup; group < endGroup; ++group) {
        const typename V::Group values = reads.group(row, group);
#pragma GCC unroll 16
        for (int j = 0; j < Rows; ++j) {
            V::add(sums[j], V::line(reads.line(row + j) + group * V::GroupPixels), values);
        }
    }
}

template <class V>
concept WidensSums = requires {
    typename V::Wide;
};

// The template's rows from `row` on, those before `endRow`, all added to the
// sums: lines shared among the offset rows, or each template group.
template <class V, int Rows, int Groups>
[[gnu::always_inline]] inline void addRows(typename V::Sums (&sums)[Rows],
                                           const UnitReads<V, Groups>& reads, int firstGroup,
                                           int endGroup) {
    const int rows = reads.templateRows;
    if constexpr (V::SharesLines) {
        for (int t = 0; t < Rows - 1 && t < rows + Rows - 1; ++t) {
            addLine<V, Rows, Groups, false>(sums, reads, t, firstGroup, endGroup);
        }
        for (int t = Rows - 1; t < rows; ++t) {
            addLine<V, Rows, Groups, true>(sums, reads, t, firstGroup, endGroup);
        }
        for (int t = rows > Rows - 1 ? rows : Rows - 1; t < rows + Rows - 1; ++t) {
            addLine<V, Rows, Groups, false>(sums, reads, t, firstGroup, endGroup);
        }
    } else {
        for (int row = 0; row < rows; ++row) {
            addTemplateRow<V, Rows, Groups>(sums, reads, row, firstGroup, endGroup);
        }
    }
}

// The sums of offsets x0 … x0 + count - 1 of offset rows y … y + Rows - 1.
template <class V, int Rows, int Groups>
void unitSums(const SumsJob& job, int x0, int y, int count) {
    typename V::Sums sums[Rows];
    for (typename V::Sums& rowSums : sums) {
        V::clear(rowSums);
    }
    const UnitReads<V, Groups> reads{static_cast<const typename V::Pixel*>(job.picture) + x0 +
                                         y * job.pictureStride,
                                     job.pictureStride,
                                     static_cast<const typename V::TemplateValue*>(job.templ),
                                     job.templateStride,
                                     job.templateRows,
                                     job.groups};
    const int groups = reads.groups();
    std::uint32_t* out = job.sums + (y - job.firstRow) * job.across + x0;
    if (job.templateRows * groups <= V::GroupsBetweenWidening) {
        // The whole template before the sums need widening.
        addRows<V, Rows, Groups>(sums, reads, 0, groups);
        for (int j = 0; j < Rows; ++j) {
            V::store(sums[j], out + j * job.across, count);
        }
        return;
    }
    if constexpr (WidensSums<V>) {
        // Template rows a part of the groups at a time, for the sums' lanes,
        // the parts widened as they come.
        typename V::Wide wide[Rows];
        for (typename V::Wide& rowSums : wide) {
            V::clear(rowSums);
        }
        const int chunk = groups < V::GroupsBetweenWidening ? groups : V::GroupsBetweenWidening;
        const int rowsAtOnce = V::GroupsBetweenWidening / chunk;
        UnitReads<V, Groups> part = reads;
        for (int top = 0; top < job.templateRows; top += rowsAtOnce) {
            const int left = job.templateRows - top;
            part.templateRows = left < rowsAtOnce ? left : rowsAtOnce;
            part.picture = reads.picture + top * reads.pictureStride;
            part.templ = reads.templ + top * reads.templateStride;
            for (int first = 0; first < groups; first += chunk) {
                const int end = groups - first < chunk ? groups : first + chunk;
                addRows<V, Rows, Groups>(sums, part, first, end);
                for (int j = 0; j < Rows; ++j) {
                    V::widen(wide[j], sums[j]);
                }
            }
        }
        for (int j = 0; j < Rows; ++j) {
            V::store(wide[j], out + j * job.across, count);
        }
    }
}

// Offsets x0 … x0 + count - 1 of every offset row of the job, Rows down at
// a time, the rows that remain one by one.
template <class V, int Groups> void columnSums(const SumsJob& job, int x0, int count) {
    int y = job.firstRow;
    for (; y + V::Rows <= job.endRow; y += V::Rows) {
        unitSums<V, V::Rows, Groups>(job, x0, y, count);
    }
    for (; y < job.endRow; ++y) {
        unitSums<V, 1, Groups>(job, x0, y, count);
    }
}

// Vector operations V may name a Narrow set of the same layout on vectors of
// half the width: the offsets past the last whole Offsets then take those
// where they are few enough, instead of a whole unit for one offset or two.
template <class V>
concept HasNarrow = requires {
    typename V::Narrow;
};

// V may also sum a few offsets of its own, ColumnOffsets or fewer, each
// along the template's rows (columnSums(job, x0, count)): cheaper for one
// offset or two at the end of a row than any unit that takes many at once.
template <class V>
concept HasColumns = requires(const SumsJob& job) {
    V::columnSums(job, 0, V::ColumnOffsets);
};

// Every offset of the job's offset rows, Offsets across at a time.
template <class V, int Groups> void everySumOf(const SumsJob& job) {
    for (int x0 = 0; x0 < job.across; x0 += V::Offsets) {
        const int count = job.across - x0 < V::Offsets ? job.across - x0 : V::Offsets;
        if constexpr (HasColumns<V>) {
            if (count <= V::ColumnOffsets) {
                V::columnSums(job, x0, count);
                continue;
            }
        }
        if constexpr (HasNarrow<V>) {
            if (count <= V::Narrow::Offsets) {
                columnSums<typename V::Narrow, Groups>(job, x0, count);
                continue;
            }
        }
        columnSums<V, Groups>(job, x0, count);
    }
}

template <class V> void everySum(const SumsJob& job) {
    static_assert(FixedGroups == 4);
    switch (job.groups) {
    case 1:
        everySumOf<V, 1>(job);
        return;
    case 2:
        everySumOf<V, 2>(job);
        return;
    case 3:
        everySumOf<V, 3>(job);
        return;
    case 4:
        everySumOf<V, 4>(job);
        return;
    default:
        everySumOf<V, 0>(job);
        return;
    }
}
