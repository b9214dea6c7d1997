#include "DesignModel.h"

namespace tarvex {

const char* OutcomeName(DesignOutcome outcome)
{
    switch (outcome) {
    case DesignOutcome::Success: return "Success";
    case DesignOutcome::TipSpeedTooLow: return "TipSpeedTooLow";
    case DesignOutcome::NoConvergence: return "NoConvergence";
    case DesignOutcome::NoLift: return "NoLift";
    case DesignOutcome::NoThrust: return "NoThrust";
    }
    return "";
}

const char* OutcomeMessage(DesignOutcome outcome)
{
    switch (outcome) {
    case DesignOutcome::Success: return "";
    case DesignOutcome::TipSpeedTooLow:
        return "The Max Tip Speed is so low that it would produce an inefficient prop.\r\n"
               "Please increase the Max Tip Speed and try another calculation.";
    case DesignOutcome::NoConvergence:
        return "The program is unable to calculate results using this set of inputs.\r\n"
               "Please change one or more inputs and try another calculation.";
    case DesignOutcome::NoLift:
        return "The Alpha entered gives this airfoil no lift.\r\n"
               "Please increase Alpha or choose another airfoil and try another calculation.";
    case DesignOutcome::NoThrust:
        return "This set of inputs gives a prop that produces no thrust.\r\n"
               "Please change one or more inputs and try another calculation.";
    }
    return "";
}

}  // namespace tarvex
