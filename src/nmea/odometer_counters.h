#pragma once

namespace rovan {

// Trip and total distance in km. Every RMC sentence counts as one second of travel.
class OdometerCounters {
public:
    // Adds the distance of one second at `knots`, rounded to whole metres (halves to even).
    void advance(double knots);

    double tripKm = 0.0;
    double totalKm = 0.0;
};

// Distance in km covered in one second at `knots`, rounded to whole metres.
double odometerIncrementKm(double knots);

} // namespace rovan
