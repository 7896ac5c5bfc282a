#pragma once
// Both previews make their shared toolbar through this one template (included by their sources
// only, so the previews' users do not rebuild with it).

#include "preview/ui/PreviewToolbar.h"

#include <memory>

namespace rr::preview {

// The toolbar of a preview window `W` whose commands and action members carry the designs'
// names (MaresteClick ... GataExecute; al, Zoomin ... Gata): the toolbar made on the window, its
// actions copied into the window's members of the same names.
template <class W>
std::unique_ptr<PreviewToolbar> MakePreviewToolbar(W& w, const QString& closeText)
{
    auto toolbar = std::make_unique<PreviewToolbar>(
        w,
        PreviewToolbar::Commands{[&w] { w.MaresteClick(); }, [&w] { w.MiscoreazaClick(); }, [&w] { w.UrmatoareaClick(); },
                                 [&w] { w.AnterioaraClick(); }, [&w] { w.PrimaClick(); }, [&w] { w.UltimaClick(); },
                                 [&w] { w.SusExecute(); }, [&w] { w.JosExecute(); }, [&w] { w.StangaExecute(); },
                                 [&w] { w.DreaptaExecute(); }, [&w] { w.TiparesteClick(); },
                                 [&w] { w.SetariImprimantaClick(); }, [&w] { w.calculatorClick(); }, [&w] { w.GataExecute(); }},
        closeText);
    const PreviewToolbar& t = *toolbar;
    w.al = t.al;
    w.Zoomin = t.Zoomin;
    w.Zoomout = t.Zoomout;
    w.NextPage = t.NextPage;
    w.PriorPage = t.PriorPage;
    w.PrimaPagina = t.PrimaPagina;
    w.UltimaPagina = t.UltimaPagina;
    w.Sus = t.Sus;
    w.Jos = t.Jos;
    w.Stanga = t.Stanga;
    w.Dreapta = t.Dreapta;
    w.Tipareestea = t.Tipareestea;
    w.PrinterSetup = t.PrinterSetup;
    w.ACalculator = t.ACalculator;
    w.Gata = t.Gata;
    return toolbar;
}

} // namespace rr::preview
