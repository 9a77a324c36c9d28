#pragma once

// A window that libmpv draws into through a render context of its own. The backend asks every
// surface to give its render context back before the player handle goes.
class MpvRenderSurface
{
public:
    virtual ~MpvRenderSurface() = default;
    virtual void releaseRenderer() = 0;
};
