#pragma once
// Installs an implementation of a window seam (message boxes, printers, the
// font chooser, ...) for the lifetime of the guard and puts the previous one
// back afterwards:
//     CFakePrinterService printers;
//     ScopedInstall guard(InstallPrinterService, &printers);
// Guards nest; each must end before the one made before it.

#include <type_traits>

template <class I>
class ScopedInstall {
public:
    ScopedInstall(I* (*install)(I*), std::type_identity_t<I>* impl) : m_install(install), m_previous(install(impl)) {}
    ~ScopedInstall() { m_install(m_previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    I* (*m_install)(I*);
    I* m_previous;
};
