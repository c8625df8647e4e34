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
//   Rows                   offset rows whose sums share each picture line read;
//   GroupsBetweenWidening  how many groups a Sums takes before widen() is due;
//   Sums, Line, Group      the sums of Offsets offsets, picture values as
//                          add() reads them, template values as it takes them;
//   clear(Sums&), line(const Pixel*), group(const TemplateValue*),
//   add(Sums&, const Line&, const Group&), widen(Sums&),
//   store(const Sums&, std::uint32_t* sums, int count)  the first `count`
//                          sums in the order of the offsets.

// Picture line y + t is template row t - j of offset row y + j: each line is
// read once for all the Rows offset rows of a unit. Only the first and the
// last Rows - 1 lines lack a template row for some of them: `Every` says that
// line t has one for every offset row.
template <class V, int Rows, bool Every>
[[gnu::always_inline]] inline void
addLine(typename V::Sums (&sums)[Rows], const typename V::Pixel* line,
        const typename V::TemplateValue* templ, std::ptrdiff_t templateStride, int t,
        int templateRows, int firstGroup, int endGroup) {
    for (int group = firstGroup; group < endGroup; ++group) {
        const typename V::Line values = V::line(line + group * V::GroupPixels);
#pragma GCC unroll 16
        for (int j = 0; j < Rows; ++j) {
            const int row = t - j;
            if (!Every && (row < 0 || row >= templateRows)) {
                continue;
            }
            V::add(sums[j], values,
                   V::group(templ + row * templateStride + group * V::GroupPixels));
        }
    }
}

// The sums of offsets x0 … x0 + count - 1 of offset rows y … y + Rows - 1.
template <class V, int Rows> void unitSums(const SumsJob& job, int x0, int y, int count) {
    typename V::Sums sums[Rows];
    for (typename V::Sums& rowSums : sums) {
        V::clear(rowSums);
    }
    const auto* picture = static_cast<const typename V::Pixel*>(job.picture) + x0;
    const auto* templ = static_cast<const typename V::TemplateValue*>(job.templ);
    const int rows = job.templateRows;
    const int chunk = job.groups < V::GroupsBetweenWidening ? job.groups : V::GroupsBetweenWidening;
    int pending = 0;
    for (int t = 0; t < rows + Rows - 1; ++t) {
        const typename V::Pixel* line = picture + (y + t) * job.pictureStride;
        const bool every = t >= Rows - 1 && t < rows;
        for (int first = 0; first < job.groups; first += chunk) {
            const int end = job.groups - first < chunk ? job.groups : first + chunk;
            if (pending + (end - first) > V::GroupsBetweenWidening) {
                for (typename V::Sums& rowSums : sums) {
                    V::widen(rowSums);
                }
                pending = 0;
            }
            if (every) {
                addLine<V, Rows, true>(sums, line, templ, job.templateStride, t, rows, first, end);
            } else {
                addLine<V, Rows, false>(sums, line, templ, job.templateStride, t, rows, first, end);
            }
            pending += end - first;
        }
    }
    for (int j = 0; j < Rows; ++j) {
        V::widen(sums[j]);
        V::store(sums[j], job.sums + (y + j - job.firstRow) * job.across + x0, count);
    }
}

// Every offset of the job's offset rows, Offsets across and Rows down at a
// time, the rows that remain one by one.
template <class V> void everySum(const SumsJob& job) {
    for (int x0 = 0; x0 < job.across; x0 += V::Offsets) {
        const int count = job.across - x0 < V::Offsets ? job.across - x0 : V::Offsets;
        int y = job.firstRow;
        for (; y + V::Rows <= job.endRow; y += V::Rows) {
            unitSums<V, V::Rows>(job, x0, y, count);
        }
        for (; y < job.endRow; ++y) {
            unitSums<V, 1>(job, x0, y, count);
        }
    }
}
