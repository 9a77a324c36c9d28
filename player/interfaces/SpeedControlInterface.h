#pragma once

// What the desktop's media controls ask of the play settings window: the speeds its speed
// slider offers, and a move of the slider, which sets the speed as the user's own move does.
// TvideosetFrm implements it.
class SpeedControlInterface
{
public:
    // The slowest and the fastest speed the slider sets (1 is normal speed).
    virtual double slowestRate() const = 0;
    virtual double fastestRate() const = 0;
    // Moves the slider to the position of the speed nearest rate and sends that speed to the
    // engine, also when the slider stands there already.
    virtual void setRate(double rate) = 0;

protected:
    ~SpeedControlInterface() = default;
};
