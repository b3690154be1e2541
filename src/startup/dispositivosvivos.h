#pragma once
// What the main wait loop asks of the device pool: whether any indicator, line-printer or
// manoeuvre object still lives, and the sweep of those that report themselves finished.
// The pool registers itself at start; with none registered no device is alive.
class DispositivosVivos {
public:
    virtual ~DispositivosVivos() = default;
    virtual bool HayDispositivosVivos() = 0;
    virtual void RecogerDispositivosZombi() = 0;

    static DispositivosVivos* instancia();
    static void setInstancia(DispositivosVivos* pool);
};
