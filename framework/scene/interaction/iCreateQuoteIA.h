#pragma once
// The tools that place dimensions:
// - iCreateLinearQuoteIA: three points (first point, second point, position of the dimension
//   line); a second point closer than 0.001 to the first is refused with a warning.
// - iCreateLeaderIA: one point, the leader's anchor.
// - iCreatePointQuoteIA: one point; the label shows the point's working-plane coordinates.
//
// Each tool previews its object in its preview group. The linear dimension and leader tools
// hold default properties of their objects, linked to the preview while the tool runs, so that
// an option panel that changes them shows the change at once. At its end a tool stores one undo
// step (named by its class alias), adds the object to its geometrics layer at the world place
// under the cursor, with the layer as its only parent, and drops its reference: the next start
// makes a new preview. A tool that finds no layer at its end adds nothing and stores no undo
// step.

#include "framework/scene/interaction/iInteractor.h"

#include "korrin_export.h"

#include <osg/ref_ptr>

class iLeader;
class iLinearQuote;
class iPointQuote;

class KORRIN_EXPORT iCreateLinearQuoteIA : public iInteractor {
    KESTRUM_DECLARE(iCreateLinearQuoteIA, iInteractor, 1)
    KESTRUM_PROPERTY(double, textoffset)
    KESTRUM_PROPERTY(double, extlineoffset)
    KESTRUM_PROPERTY(double, charsize)
    KESTRUM_PROPERTY(bool, fliptext)

public:
    iCreateLinearQuoteIA();
    // Defaults copied, preview shared; the copy's signals have no connections.
    iCreateLinearQuoteIA(const iCreateLinearQuoteIA& other);
    ~iCreateLinearQuoteIA() override;

    void goBack() override;
    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    // The preview, null when none exists.
    iLinearQuote* getPreview() const { return _quote.get(); }

private:
    void registerProperties();
    void disconnectPreview();

    osg::ref_ptr<iLinearQuote> _quote;
    // The first point in working-plane coordinates: the second is measured from it, also after
    // going back from the third step (when the last released point is the second one).
    osg::Vec3f _firstLocal{0, 0, 0};
};

class KORRIN_EXPORT iCreateLeaderIA : public iInteractor {
    KESTRUM_DECLARE(iCreateLeaderIA, iInteractor, 1)
    KESTRUM_PROPERTY(double, bleaderline)
    KESTRUM_PROPERTY(double, hleaderline)
    KESTRUM_PROPERTY(double, lenlandingline)
    KESTRUM_PROPERTY(double, charsize)
    KESTRUM_PROPERTY(bool, flip)

public:
    iCreateLeaderIA();
    iCreateLeaderIA(const iCreateLeaderIA& other);
    ~iCreateLeaderIA() override;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    iLeader* getPreview() const { return _leader.get(); }

private:
    void registerProperties();
    void disconnectPreview();

    osg::ref_ptr<iLeader> _leader;
};

class KORRIN_EXPORT iCreatePointQuoteIA : public iInteractor {
    KESTRUM_DECLARE(iCreatePointQuoteIA, iInteractor, 1)

public:
    iCreatePointQuoteIA();
    iCreatePointQuoteIA(const iCreatePointQuoteIA& other);
    ~iCreatePointQuoteIA() override;

    void start() override;
    bool move(const iIAPoint& p) override;
    bool release(const iIAPoint& p) override;
    void end() override;

    iPointQuote* getPreview() const { return _quote.get(); }

private:
    osg::ref_ptr<iPointQuote> _quote;
};
