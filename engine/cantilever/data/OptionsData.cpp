/*
 * Sets the starting values of the calculation options and empties the grid of slip-circle centres,
 * so a calculation can start from these and change just what differs.
 */
#include "engine/cantilever/data/OptionsData.h"

mCentersGrid::mCentersGrid() {
    mCentersGrid::reset();
}

void mCentersGrid::reset() {
    // The three lists are matched by index, so they are emptied together.
    Centres.clear();
    MinRadii.clear();
    MaxRadii.clear();
    m_Step = 0.0;
    m_Nxstep = m_Nystep = 0;
}

mCalcoloProperty::mCalcoloProperty() {
    mCalcoloProperty::reset();
}

void mCalcoloProperty::reset() {
    Name.clear();
    Label.clear();
    DesignCode = 1;
    CentersGrid.reset();
    m_Hydropushbank = false;
    m_Corrtermcohesion = true;
    m_Rigidwall = false;
    m_Rankine = true;
    m_Amplifypushwater = true;
    m_Secflagover = m_Secflagslid = 0;
    m_DownstreamPush = false;
    m_pushPassiveRate = 50.0;
    m_Secflaglimload = 0;
    m_Buoyancy = false;
    m_Loadinclination = true;
    m_Indefinitefond = false;
    m_Significantdeep = 3.0;
    m_Kishida = true;
    m_Significantvolume = 3.0;
    m_SecflagDisp = 0;
    m_Wlim = 0.8;
    m_Slim = 0.4;
    m_Formulation = 0;
    m_Widthstripe = 0.5;
    // With this step, radii from 4 to 6 give trunc(2 / 0.5) + 1 = 5 circles, 0.4 apart.
    m_Stepradius = 0.5;
    m_ShearStrengthPile = true;
    m_PercShearStrPile = 20.0;
}
