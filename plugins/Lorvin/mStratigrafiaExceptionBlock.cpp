/*
 * Reports what is wrong with the uphill and downhill stratigraphies as error items handed to
 * pushItem. handleExceptions finds the two objects, checkStratigraphy separates empty ones from
 * those with layers, and checkLayers goes down the list from top to bottom. The top layer also
 * gets a check of its point profile, and each later layer is compared with the entry just before
 * it. That comparison intersects the clipped boundaries, so these must be up to date before the
 * check runs.
 */
#include "plugins/Lorvin/mStratigrafiaExceptionBlock.h"

#include "family/model/mClassNames.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "platform/quillon/Quillon.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "translation/Lingwe.h"

#include <osg/Matrixd>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The id is passed on as it stands, while message and description go through iTranslate. `object`
// may be null, when there is nothing to point at or when it is set later.
iExceptionItem finding(const char* id, iNodeGroup* object, const char* message, const char* description) {
    return iExceptionItem(id, iExceptionItem::Error, object, iTranslate(message), iTranslate(description), nullptr);
}

// Half the absolute shoelace sum, the last vertex joined to the first.
double ringArea(const osg::Vec2dArray& ring) {
    // Rectangle (0,0), (2,0), (2,1), (0,1): the terms are 0, 2, 2 and 0, so `twice` is 4 and the
    // area 2. A ring that repeats its first vertex at the end gives the same result, since the
    // extra term is 0; an empty ring gives 0.
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const osg::Vec2d& a = ring[i];
        const osg::Vec2d& b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    // The sign of the sum depends on the direction in which the ring runs, so it is dropped.
    return std::abs(twice) / 2.0;
}

} // namespace

std::string mStratigrafiaExceptionBlock::getTitle() {
    return iTranslate("Controllo stratigrafia");
}

void mStratigrafiaExceptionBlock::handleExceptions() {
    // Without a geometrics layer nothing is reported, not even the missing uphill stratigraphy.
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return;

    mStratigrafiaGroup* uphill = korrin::firstOf<mStratigrafiaGroup>(layer, ferrow::UphillStratigraphyClass);
    if (uphill) {
        checkStratigraphy(uphill, "Nessuno strato presente nella stratigrafia di monte");
    } else {
        iExceptionItem item = finding("karvo::mStratigraphyNotDefined", nullptr, "Stratigrafia di monte non definita",
                                      "Definire una stratigrafia appropriata");
        pushItem(item);
    }
    // A missing downhill stratigraphy is no error.
    if (mStratigrafiaGroup* downhill =
            korrin::firstOf<mStratigrafiaGroup>(layer, mStratigrafiaValleGroup::staticClassName()))
        checkStratigraphy(downhill, "Nessuno strato presente nella stratigrafia di valle");
}

void mStratigrafiaExceptionBlock::checkStratigraphy(mStratigrafiaGroup* strat, const char* emptyMessage) {
    if (strat->getListaStrati().empty()) {
        iExceptionItem item =
            finding("karvo::mEmptyStratigraphyError", strat, emptyMessage, "Aggiungere almeno uno strato");
        pushItem(item);
    } else {
        checkLayers(strat->getListaStrati());
    }
}

void mStratigrafiaExceptionBlock::checkLayers(const mStratigrafiaGroup::ListaStrati& list) {
    // One item serves all layers without soil; setObject points it at the layer in question before
    // each push.
    iExceptionItem noSoil = finding("karvo::mStratSoilNoDefined", nullptr, "Tipo di terreno non assegnato",
                                    "Assegnare un tipo di terreno valido allo strato");
    // Soils already looked at in this list: three layers sharing a soil with zero unit weight give
    // one finding, not three. The pointers are just compared by address.
    std::vector<mTerrenoGroup*> checked;

    if (!list.empty() && list.front().valid())
        checkProfile(list.front().get());

    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry whose layer is gone, or is not an mStratoTerrenoGroup, is skipped without a
        // finding.
        auto* strato = dynamic_cast<mStratoTerrenoGroup*>(list[i].get());
        if (!strato)
            continue;
        osg::ref_ptr<mTerrenoGroup> soil;
        // The lock fails both for a soil that was not assigned and for one deleted since; on
        // success `soil` keeps the object alive during the checks.
        if (!strato->get_terreno().lock(soil)) {
            noSoil.setObject(strato);
            pushItem(noSoil);
        } else if (std::find(checked.begin(), checked.end(), soil.get()) == checked.end()) {
            checked.push_back(soil.get());
            // The limit lies slightly above zero, so 0, negative and vanishingly small values are
            // all reported.
            if (soil->get_specweight() < 1e-6) {
                iExceptionItem item = finding("karvo::mSoilInvalidSpecWeight", soil.get(),
                                              "Valore del peso specifico non valido",
                                              "Assegnare al peso specifico un valore > 0");
                pushItem(item);
            }
            if (soil->get_satspecweight() < 1e-6) {
                iExceptionItem item = finding("karvo::mSoilInvalidSatSpecWeight", soil.get(),
                                              "Valore del peso specifico in condizioni sature non valido",
                                              "Assegnare al peso specifico in condizioni sature un valore > 0");
                pushItem(item);
            }
            // A much lower limit than for the unit weights, because permeabilities are small
            // numbers: 1e-8 passes here and would fail at 1e-6.
            if (soil->get_Kperm() < 1e-10) {
                iExceptionItem item = finding("karvo::mSoilInvalidPermability", soil.get(),
                                              "Valore della permeabilita' sembra non essere valido",
                                              "Assegnare alla permeabilita' un valore > 0");
                pushItem(item);
            }
        }
        // Compares with the entry directly above; layers further apart in the list are not tested
        // against each other. If the entry above is gone, the test is left out for this layer.
        if (i > 0) {
            auto* above = dynamic_cast<mStratoTerrenoGroup*>(list[i - 1].get());
            if (above && overlaps(strato, above)) {
                iExceptionItem item = finding("karvo::mStratCheckIntersection", strato,
                                              "Sovrapposizione con lo strato superiore",
                                              "Definire una geometria dello strato tale da evitare sovrapposizioni");
                pushItem(item);
            }
        }
    }
}

void mStratigrafiaExceptionBlock::checkProfile(mStratoBaseGroup* top) {
    // Other kinds of top layer are left out, as the checks below are about profiles given point by
    // point.
    if (!Kestrum::isClassOf(top->getClassName(), "mStratoPerPuntiGroup"))
        return;
    const mStratoBaseGroup::Profile p = top->getProfile();
    // Must return here, because p[0] and p[1] are read next.
    if (p.size() < 2) {
        iExceptionItem item = finding("karvo::mStratProfileError", top,
                                      "Numero di punti del profilo inferiore al minimo consentito",
                                      "Il profilo dello strato deve essere definito da almeno due punti");
        pushItem(item);
        return;
    }
    // The loop below starts at the segment from p[1], so coincident points in the first segment
    // are looked for here.
    if ((p[1] - p[0]).length() < 0.0001) {
        iExceptionItem item = finding("karvo::mStratProfileCoincidentPointsError", top,
                                      "Rilevato punto del profilo coincidente con l'origine locale",
                                      "Impostare soltanto i punti del profilo non coincidenti con l'origine");
        pushItem(item);
    }
    // For a direction of length 1, |x| is the cosine of its slope, and cos 60° is 0.5. A segment
    // of (1, 2) has length 2.236 and x 0.447, so it is too steep; (1, 1) gives 0.707 and passes.
    const double limit = std::cos(std::numbers::pi / 3.0);
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        osg::Vec2d d = p[k + 1] - p[k];
        const double length = d.length();
        if (length < 0.0001) {
            iExceptionItem item = finding("karvo::mStratProfileCoincidentPointsError", top,
                                          "Rilevati due o piu' punti del profilo coincidenti",
                                          "Eliminare i punti del profilo duplicati");
            pushItem(item);
        }
        // Keeps a segment of zero length from dividing by zero.
        if (length > 0.0)
            d /= length;
        if (std::abs(d.x()) < limit) {
            // The message is composed here and not translated.
            iExceptionItem item("karvo::mStratProfileSlopeError", iExceptionItem::Error, top,
                                "Rilevata pendenza del tratto " + std::to_string(k + 1) + " eccessiva",
                                iTranslate("Impostare una pendenza inferiore a 60 gradi"), nullptr);
            pushItem(item);
        }
    }
}

bool mStratigrafiaExceptionBlock::overlaps(mStratoBaseGroup* below, mStratoBaseGroup* above) {
    // The matrices apply to row vectors from left to right: from the frame of `above` to the
    // world, then into the frame of `below`, where both polygons are compared.
    const osg::Matrixd toBelow = above->getWorldMatrix() * below->getInverseWorldMatrix();
    Quillon quillon(1000000);
    for (const auto& ring : below->getClippedBoundary()) {
        if (!ring)
            continue;
        osg::ref_ptr<osg::Vec2dArray> subject = new osg::Vec2dArray;
        for (const osg::Vec3d& p : *ring)
            subject->push_back(osg::Vec2d(p.x(), p.y()));
        quillon.addSubject(subject.get());
    }
    for (const auto& ring : above->getClippedBoundary()) {
        if (!ring)
            continue;
        osg::ref_ptr<osg::Vec2dArray> clip = new osg::Vec2dArray;
        for (const osg::Vec3d& p : *ring) {
            const osg::Vec3d q = p * toBelow;
            clip->push_back(osg::Vec2d(q.x(), q.y()));
        }
        quillon.addClip(clip.get());
    }
    Quillon::Polygons results;
    // Under the even-odd rule the direction of the rings does not matter. A failed intersection
    // counts as no overlap.
    if (!quillon.execute(Quillon::Intersection, results, Quillon::EvenOdd, Quillon::EvenOdd))
        return false;
    // Each piece is measured on its own and the areas are not added up: two pieces of 0.004 are no
    // overlap, one of 0.006 is. This lets layers that merely touch along an edge pass despite
    // rounding.
    return std::any_of(results.begin(), results.end(),
                       [](const osg::ref_ptr<osg::Vec2dArray>& ring) { return ring && ringArea(*ring) > 0.005; });
}
