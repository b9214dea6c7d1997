#pragma once

namespace tarvex {

/// Temperature of the International Standard Atmosphere, kelvin: 288.15 K at sea level falling
/// 6.5 K per km to the tropopause at 11 km, constant above it.
double StandardTemperature(double altitudeFeet);

/// Speed of sound there, m/s: sqrt(gamma R T) with gamma 1.4 and R 287.05287 J / (kg K);
/// 340.29 m/s (1116.4 ft/s) at sea level, 328.39 m/s (1077.4 ft/s) at 10,000 feet.
double StandardSpeedOfSound(double altitudeFeet);

}  // namespace tarvex
