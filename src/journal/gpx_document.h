#pragma once

#include "journal/drive_hooks.h"
#include "journal/journal_csv.h"

#include <QByteArray>
#include <vector>

namespace rovan {

// The namespace of the speed and course a track point carries in its <extensions> (GPX 1.1
// has no element for them): <rovan:speed> in km/h, <rovan:course> in degrees.
inline constexpr char kGpxExtensionNamespace[] = "urn:x-rovan:gpx-extensions:1";

// GPX 1.1 of the drives: one <trk> per drive, named by its local start time and places
// (driveTitle), with the points from its start to its end; a <trkseg> ends where more than
// MotionClassifier::kGapMs passed between two points. Each <trkpt lat lon> has <ele> (the
// GGA altitude above mean sea level, as the track's <desc> says) when there was one and
// <time> (UTC from the RMC's date and time).
QByteArray gpxDocument(const std::vector<Drive>& drives, const std::vector<TrackPoint>& points,
                       const LocalOffset& offset);

} // namespace rovan
