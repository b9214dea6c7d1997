// Debian's XFOIL is built to trap floating-point exceptions, and its viscous solution raises
// one (a harmless overflow in a trial step) on nearly every operating point, so it stops there.
// The trap is armed by the Fortran runtime at start-up through this one function; preloaded,
// this empty version leaves the exceptions masked as in an ordinary build, and XFOIL runs on.
extern "C" void _gfortran_set_fpe(int traps)
{
    static_cast<void>(traps);
}
