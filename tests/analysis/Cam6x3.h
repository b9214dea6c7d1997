#pragma once

#include <string>

namespace tarvex::testing {

/// QPROP's "Graupner CAM 6x3" example propeller file, with the polar of the published run.
/// `radiusLine` is line 2 ("2" leaves R to the tip station, as QPROP's own file does).
inline std::string Cam6x3File(const std::string& radiusLine = " 2     ! Nblades  [ R ]")
{
    return "\nGraupner CAM 6x3 folder\n\n" + radiusLine +
           "\n\n"
           " 0.50  5.8   ! CL0     CL_a\n"
           " -0.3  1.2   ! CLmin   CLmax\n\n"
           " 0.028  0.050  0.020 0.5   !  CD0    CD2u   CD2l   CLCD0\n"
           " 70000   -0.7              !  REref  REexp\n\n"
           " 0.0254  0.0254   1.0  !  Rfac   Cfac   Bfac\n"
           " 0.      0.       0.   !  Radd   Cadd   Badd\n\n"
           "#  r    chord    beta\n"
           " 0.75    0.66    27.5  ! root station\n"
           " 1.00    0.69    22.0\n"
           " 1.50    0.63    15.2\n"
           " 2.00    0.55    10.2\n"
           " 2.50    0.44     6.5\n"
           " 2.875   0.30     4.6\n"
           " 3.00    0.19     4.2  ! tip station\n";
}

}  // namespace tarvex::testing
