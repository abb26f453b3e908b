#pragma once

// Summaries of measured times, shared by the benchmark programs.

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

/// Nearest-rank percentile (q in 0..1); NaN for no values.
inline double percentile(std::vector<double> values, double q)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

/// The arithmetic mean; NaN for no values.
inline double mean(const std::vector<double> &values)
{
    if (values.empty())
        return NAN;
    double sum = 0;
    for (const double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

/// The middle value (the upper one of an even count).
inline double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
