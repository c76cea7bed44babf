/* vis_proptab.cpp - the value type tables of element, material and
 * solution properties. */
#include "vis_propstore.h"

// Fixed rows give every element, material and solution value its data type and size, and slots and
// streams are laid out from them. A type's number is its position here, so moving a row changes
// its number and its place in the streams. A count stands above the rows it sizes, so a load in
// row order meets the count first. The count fills the field that is 0: with row 57 at 8, row 58
// has 8 locations of one entry; with row 96 at 5, row 97 has one location of 5.
const vis_PropRow vis_EPropRows[VIS_EPROP_NUM] = {
    {"Material Id", 1, 1, 1, -1}, /* 0 */
    {"Material Id - bending", 1, 1, 1, -1}, /* 1 */
    {"Material Id - transverse shear", 1, 1, 1, -1}, /* 2 */
    {"Material Id - membrane bending coupling", 1, 1, 1, -1}, /* 3 */
    {"Coordinate system Id", 1, 1, 1, -1}, /* 4 */
    {"Material coordinate system Id", 1, 1, 1, -1}, /* 5 */
    {"Integration rule", 1, 1, 1, -1}, /* 6 */
    {"Thickness", 4, 1, 4, -1}, /* 7 */
    {"Offset", 4, 1, 4, -1}, /* 8 */
    {"Effective shear ratio", 4, 1, 1, -1}, /* 9 */
    {"Bending moment of inertia ratio", 4, 1, 1, -1}, /* 10 */
    {"Nonstructural mass", 4, 1, 4, -1}, /* 11 */
    {"Stress recovery fiber distance - bottom", 4, 1, 4, -1}, /* 12 */
    {"Stress recovery fiber distance - top", 4, 1, 4, -1}, /* 13 */
    {"Area", 4, 1, 2, -1}, /* 14 */
    {"Moment of inertia about y axis", 4, 1, 2, -1}, /* 15 */
    {"Moment of inertia about z axis", 4, 1, 2, -1}, /* 16 */
    {"Product of inertia", 4, 1, 2, -1}, /* 17 */
    {"Torsional constant", 4, 1, 2, -1}, /* 18 */
    {"Effective shear factor along y axis", 4, 1, 2, -1}, /* 19 */
    {"Effective shear factor along z axis", 4, 1, 2, -1}, /* 20 */
    {"Shear center offset along y axis", 4, 1, 2, -1}, /* 21 */
    {"Shear center offset along z axis", 4, 1, 2, -1}, /* 22 */
    {"Offset along y axis", 4, 1, 2, -1}, /* 23 */
    {"Offset along z axis", 4, 1, 2, -1}, /* 24 */
    {"Warping coefficient", 4, 1, 2, -1}, /* 25 */
    {"Inside diameter", 4, 1, 2, -1}, /* 26 */
    {"Outside diameter", 4, 1, 2, -1}, /* 27 */
    {"Bending radius", 4, 1, 1, -1}, /* 28 */
    {"Stress coefficient rotation", 4, 1, 1, -1}, /* 29 */
    {"Stress recovery section location - C(y,z)", 4, 2, 2, -1}, /* 30 */
    {"Stress recovery section location - D(y,z)", 4, 2, 2, -1}, /* 31 */
    {"Stress recovery section location - E(y,z)", 4, 2, 2, -1}, /* 32 */
    {"Stress recovery section location - F(y,z)", 4, 2, 2, -1}, /* 33 */
    {"Initial gap", 4, 1, 1, -1}, /* 34 */
    {"Preload force", 4, 1, 1, -1}, /* 35 */
    {"Closed stiffness", 4, 1, 1, -1}, /* 36 */
    {"Open stiffness", 4, 1, 1, -1}, /* 37 */
    {"Transverse stiffness", 4, 1, 1, -1}, /* 38 */
    {"Static friction coefficient along y axis", 4, 1, 1, -1}, /* 39 */
    {"Static friction coefficient along z axis", 4, 1, 1, -1}, /* 40 */
    {"Kinetic friction coefficient along y axis", 4, 1, 1, -1}, /* 41 */
    {"Kinetic friction coefficient along z axis", 4, 1, 1, -1}, /* 42 */
    {"Maximum penetration", 4, 1, 1, -1}, /* 43 */
    {"Maximum stiffness", 4, 1, 1, -1}, /* 44 */
    {"No separation option", 1, 1, 1, -1}, /* 45 */
    {"No slip option", 1, 1, 1, -1}, /* 46 */
    {"Stiffness", 4, 1, 1, -1}, /* 47 */
    {"Viscous damping coefficient", 4, 1, 1, -1}, /* 48 */
    {"Dof 1", 1, 1, 1, -1}, /* 49 */
    {"Dof 2", 1, 1, 1, -1}, /* 50 */
    {"Mass (mx,my,mz)", 4, 3, 1, -1}, /* 51 */
    {"Offset vector global (x,y,z)", 4, 3, 1, -1}, /* 52 */
    {"Mass moments of inertia (xx,yy,zz,xy,yz,zx)", 4, 6, 1, -1}, /* 53 */
    {"Mass matrix (m11,m21,m22,...,m65,m66)", 4, 21, 1, -1}, /* 54 */
    {"Stiffness matrix (k11,k21,k22,...,k65,k66)", 4, 21, 1, -1}, /* 55 */
    {"Penalty factor", 4, 1, 1, -1}, /* 56 */
    {"Number of distributed coupling points", 1, 1, 1, -1}, /* 57 */
    {"Weighting factors", 4, 1, 0, 57}, /* 58 */
    {"Dependent dof flags", 1, 1, 1, -1}, /* 59 */
    {"Independent dof flags", 1, 1, 0, 57}, /* 60 */
    {"Film coefficient", 4, 1, 1, -1}, /* 61 */
    {"Convection exchange type", 1, 1, 1, -1}, /* 62 */
    {"Convection exponent", 4, 1, 1, -1}, /* 63 */
    {"Area factor", 4, 1, 2, -1}, /* 64 */
    {"Stress coefficient", 4, 1, 1, -1}, /* 65 */
    {"Element point name", 3, 9, 1, -1}, /* 66 */
    {"Element line name", 3, 9, 1, -1}, /* 67 */
    {"Element tri name", 3, 9, 1, -1}, /* 68 */
    {"Element quad name", 3, 9, 1, -1}, /* 69 */
    {"Element tet name", 3, 9, 1, -1}, /* 70 */
    {"Element pyramid name", 3, 9, 1, -1}, /* 71 */
    {"Element wedge name", 3, 9, 1, -1}, /* 72 */
    {"Element hex name", 3, 9, 1, -1}, /* 73 */
    {"Stiffness translation", 4, 3, 1, -1}, /* 74 */
    {"Stiffness rotation", 4, 3, 1, -1}, /* 75 */
    {"Viscous damping translation", 4, 3, 1, -1}, /* 76 */
    {"Viscous damping rotation", 4, 3, 1, -1}, /* 77 */
    {"Stress coefficient translation", 4, 1, 1, -1}, /* 78 */
    {"Strain coefficient translation", 4, 1, 1, -1}, /* 79 */
    {"Strain coefficient rotation", 4, 1, 1, -1}, /* 80 */
    {"Beam section type", 1, 1, 1, -1}, /* 81 */
    {"Beam section dimensions", 4, 20, 2, -1}, /* 82 */
    {"Number of dof flags", 1, 1, 1, -1}, /* 83 */
    {"Weights", 4, 1, 0, 83}, /* 84 */
    {"Independent dof flags", 1, 1, 0, 83}, /* 85 */
    {"Dependent dof flags", 1, 1, 0, 83}, /* 86 */
    {"Effectiveness factor1", 4, 1, 1, -1}, /* 87 */
    {"Effectiveness factor2", 4, 1, 1, -1}, /* 88 */
    {"Shell wall type", 1, 1, 1, -1}, /* 89 */
    {"Shell wall matrix", 4, 21, 1, -1}, /* 90 */
    {"Shell wall alpha", 4, 6, 1, -1}, /* 91 */
    {"Transverse shear matrix", 4, 3, 1, -1}, /* 92 */
    {"Transverse shear alpha", 4, 2, 1, -1}, /* 93 */
    {"Beam section matrix", 4, 10, 1, -1}, /* 94 */
    {"Beam section alpha", 4, 4, 1, -1}, /* 95 */
    {"Number of layers", 1, 1, 1, -1}, /* 96 */
    {"Layer thickness", 4, 0, 1, 96}, /* 97 */
    {"Layer angle", 4, 0, 1, 96}, /* 98 */
    {"Layer material Id", 1, 0, 1, 96}, /* 99 */
    {"Layer number of integration points", 1, 0, 1, 96}, /* 100 */
    {"Eccentricity", 4, 1, 1, -1}, /* 101 */
    {"Beam section reflect about y axis", 1, 1, 1, -1}, /* 102 */
    {"Beam section reflect about z axis", 1, 1, 1, -1}, /* 103 */
    {"Beam section rotation angle", 4, 1, 1, -1}, /* 104 */
    {"Solid mixture type", 1, 1, 1, -1}, /* 105 */
    {"Number of phases", 1, 1, 1, -1}, /* 106 */
    {"Phase material Id", 1, 0, 1, 106}, /* 107 */
    {"", 4, 1, 1, -1}, /* 108 */
    {"", 4, 1, 1, -1}, /* 109 */
    {"", 4, 1, 1, -1}, /* 110 */
    {"Beam section number of points", 1, 1, 1, -1}, /* 111 */
    {"Beam section points", 4, 0, 2, 111}, /* 112 */
    {"Beam section number of loops", 1, 1, 1, -1}, /* 113 */
    {"Beam section loop number of points", 1, 0, 1, 113}, /* 114 */
    {"Beam section loop type", 1, 0, 1, 113}, /* 115 */
    {"Beam section loop material Id", 1, 0, 1, 113}, /* 116 */
    {"Beam section all loop points", 1, 0, 1, 111}, /* 117 */
    {"Beam section number of segments", 1, 1, 1, -1}, /* 118 */
    {"Beam section segment thickness", 4, 0, 2, 118}, /* 119 */
    {"Beam section segment points", 4, 0, 2, 118}, /* 120 */
    {"Effective shear factor yz coupling", 4, 1, 2, -1}, /* 121 */
    {"Superelement mass matrix type", 1, 1, 1, -1}, /* 122 */
    {"Superelement stiffness matrix type", 1, 1, 1, -1}, /* 123 */
    {"Superelement mass matrix", 4, 1, 1, 122}, /* 124 */
    {"Superelement stiffness matrix", 4, 1, 1, 123}, /* 125 */
    {"Superelement Id", 1, 1, 1, -1}, /* 126 */
    {"Superelement Translation", 4, 3, 1, -1}, /* 127 */
    {"Superelement Origin", 4, 3, 1, -1}, /* 128 */
    {"Superelement Direction cosine matrix", 4, 9, 1, -1}, /* 129 */
    {"Layer global Id", 1, 0, 1, 96}, /* 130 */
    {"Origin", 4, 3, 1, -1}, /* 131 */
    {"Translation", 4, 3, 1, -1}, /* 132 */
    {"Rotation angle vector", 4, 3, 1, -1}, /* 133 */
    {"Number of user values", 1, 1, 1, -1}, /* 134 */
    {"Emissivity", 4, 1, 1, -1}, /* 135 */
    {"Tied", 1, 1, 1, -1}, /* 136 */
    {"Structural damping coefficient", 4, 1, 1, -1}, /* 137 */
    {"Structural damping translation", 4, 3, 1, -1}, /* 138 */
    {"Structural damping rotation", 4, 3, 1, -1}, /* 139 */
};

// No material row depends on a count, and all have one location, so the length alone is the number
// of entries. Symmetric matrices keep one triangle: 6 x 7 / 2 = 21 for the 6x6 and 3 x 4 / 2 = 6
// for the 3x3. The stream code relies on two things here: there is no row of data type 3, and the
// integer rows, 18 and 31, have length 1. A text row or a longer integer row would be dropped or
// cut to its first value unless that code changed too.
const vis_PropRow vis_MPropRows[VIS_MPROP_NUM] = {
    {"Density", 4, 1, 1, -1}, /* 0 */
    {"Young's Modulus", 4, 1, 1, -1}, /* 1 */
    {"Poisson's Ratio", 4, 1, 1, -1}, /* 2 */
    {"Shear Modulus", 4, 1, 1, -1}, /* 3 */
    {"Thermal Expansion Coefficient", 4, 1, 1, -1}, /* 4 */
    {"Structural Damping Coefficient", 4, 1, 1, -1}, /* 5 */
    {"Reference Temperature", 4, 1, 1, -1}, /* 6 */
    {"Young's Modulus (x,y,z)", 4, 3, 1, -1}, /* 7 */
    {"Poisson's Ratio (xy,yz,xz)", 4, 3, 1, -1}, /* 8 */
    {"Shear Modulus (xy,yz,zx)", 4, 3, 1, -1}, /* 9 */
    {"Thermal Expansion Coefficient (x,y,z)", 4, 3, 1, -1}, /* 10 */
    {"D Matrix (6x6 lower triangle symmetric)", 4, 21, 1, -1}, /* 11 */
    {"A Vector (6)", 4, 6, 1, -1}, /* 12 */
    {"X Tension Allowable", 4, 1, 1, -1}, /* 13 */
    {"X Compression Allowable", 4, 1, 1, -1}, /* 14 */
    {"Y Tension Allowable", 4, 1, 1, -1}, /* 15 */
    {"Y Compression Allowable", 4, 1, 1, -1}, /* 16 */
    {"Shear Allowable", 4, 1, 1, -1}, /* 17 */
    {"Stress or Strain Allowable Flag", 1, 1, 1, -1}, /* 18 */
    {"Thermal Conductivity", 4, 1, 1, -1}, /* 19 */
    {"Specific Heat", 4, 1, 1, -1}, /* 20 */
    {"Film Coefficient", 4, 1, 1, -1}, /* 21 */
    {"Heat Generation Capability", 4, 1, 1, -1}, /* 22 */
    {"Reference Enthalpy", 4, 1, 1, -1}, /* 23 */
    {"Emissivity", 4, 1, 1, -1}, /* 24 */
    {"Thermal Conductivity (x,y,z)", 4, 3, 1, -1}, /* 25 */
    {"K Matrix (3x3 lower triangle symmetric)", 4, 6, 1, -1}, /* 26 */
    {"Bulk Modulus", 4, 1, 1, -1}, /* 27 */
    {"Speed of Sound", 4, 1, 1, -1}, /* 28 */
    {"Hyperelastic Cij", 4, 27, 1, -1}, /* 29 */
    {"Hyperelastic Di", 4, 6, 1, -1}, /* 30 */
    {"Hyperelastic Order", 1, 1, 1, -1}, /* 31 */
    {"Tsai-Wu Interaction Term", 4, 1, 1, -1}, /* 32 */
    {"Viscosity", 4, 1, 1, -1}, /* 33 */
    {"X Tension Strain Allowable", 4, 1, 1, -1}, /* 34 */
    {"X Compression Strain Allowable", 4, 1, 1, -1}, /* 35 */
    {"Y Tension Strain Allowable", 4, 1, 1, -1}, /* 36 */
    {"Y Compression Strain Allowable", 4, 1, 1, -1}, /* 37 */
    {"Shear Strain Allowable", 4, 1, 1, -1}, /* 38 */
};

// All solution rows have one location, and a count, where there is one, gives the length. With 3
// load cases in row 2, rows 3, 23, 62 and 63 each hold 3 integers and row 4 holds 3 reals; with
// its header, row 4 then takes 5 doubles in the stream. Text rows have 81 entries, or 82
// characters with the flag. The array bound comes from the header, so a surplus row does not
// compile, but a missing one is silently filled with a null name and zeros; change VIS_SPROP_NUM
// together with the rows.
const vis_PropRow vis_SPropRows[VIS_SPROP_NUM] = {
    {"Analysis type", 1, 1, 1, -1}, /* 0 */
    {"Number of eigenvalues", 1, 1, 1, -1}, /* 1 */
    {"Number of load cases", 1, 1, 1, -1}, /* 2 */
    {"Load case Id", 1, 0, 1, 2}, /* 3 */
    {"Load case factor", 4, 0, 1, 2}, /* 4 */
    {"Time initial", 4, 1, 1, -1}, /* 5 */
    {"Time step", 4, 1, 1, -1}, /* 6 */
    {"Time termination", 4, 1, 1, -1}, /* 7 */
    {"Restraint case Id", 1, 1, 1, -1}, /* 8 */
    {"Restraint case factor", 4, 1, 1, -1}, /* 9 */
    {"Initial condition case Id", 1, 1, 1, -1}, /* 10 */
    {"Eigenvalue lower bound", 4, 1, 1, -1}, /* 11 */
    {"Eigenvalue upper bound", 4, 1, 1, -1}, /* 12 */
    {"Eigenvalue shift", 4, 1, 1, -1}, /* 13 */
    {"Thermal strain flag", 1, 1, 1, -1}, /* 14 */
    {"Large strain flag", 1, 1, 1, -1}, /* 15 */
    {"Nonlinear analysis flag", 1, 1, 1, -1}, /* 16 */
    {"Diagonal mass flag", 1, 1, 1, -1}, /* 17 */
    {"Multipoint constraint case Id", 1, 1, 1, -1}, /* 18 */
    {"Title", 3, 81, 1, -1}, /* 19 */
    {"Subtitle", 3, 81, 1, -1}, /* 20 */
    {"Label", 3, 81, 1, -1}, /* 21 */
    {"Case Id", 1, 1, 1, -1}, /* 22 */
    {"Load case time curve Id", 1, 0, 1, 2}, /* 23 */
    {"Inertia relief flag", 1, 1, 1, -1}, /* 24 */
    {"Load case temp ref", 1, 1, 1, -1}, /* 25 */
    {"Result frequency", 1, 1, 1, -1}, /* 26 */
    {"History freqency", 1, 1, 1, -1}, /* 27 */
    {"Number of coupled analyses", 1, 1, 1, -1}, /* 28 */
    {"Coupled analysis", 1, 0, 1, 28}, /* 29 */
    {"Number of results filed", 1, 1, 1, -1}, /* 30 */
    {"Results filed", 1, 0, 1, 30}, /* 31 */
    {"Number of results printed", 1, 1, 1, -1}, /* 32 */
    {"Results printed", 1, 0, 1, 32}, /* 33 */
    {"Eigenvalue interval type", 1, 1, 1, -1}, /* 34 */
    {"Prestress flag", 1, 1, 1, -1}, /* 35 */
    {"Perturbation flag", 1, 1, 1, -1}, /* 36 */
    {"Mass factor", 4, 1, 1, -1}, /* 37 */
    {"Eigenvalue solver", 1, 1, 1, -1}, /* 38 */
    {"Eigenvalue normalization", 1, 1, 1, -1}, /* 39 */
    {"Eigenvalue block or subspace size", 1, 1, 1, -1}, /* 40 */
    {"Eigenvalue steps or iterations", 1, 1, 1, -1}, /* 41 */
    {"Time step minimum", 4, 1, 1, -1}, /* 42 */
    {"Time step maximum", 4, 1, 1, -1}, /* 43 */
    {"Force convergence tolerance", 4, 1, 1, -1}, /* 44 */
    {"Displacement convergence tolerance", 4, 1, 1, -1}, /* 45 */
    {"Matrix reformation iteration frequency", 1, 1, 1, -1}, /* 46 */
    {"Matrix reformation step frequency", 1, 1, 1, -1}, /* 47 */
    {"Iteration maximum", 1, 1, 1, -1}, /* 48 */
    {"Sublabel", 3, 81, 1, -1}, /* 49 */
    {"First qualifier for filed results", 1, 0, 1, 30}, /* 50 */
    {"Second qualifier for filed results", 1, 0, 1, 30}, /* 51 */
    {"String qualifier for filed results", 3, 81, 1, -1}, /* 52 */
    {"First qualifier for printed results", 1, 0, 1, 32}, /* 53 */
    {"Second qualifier for printed results", 1, 0, 1, 32}, /* 54 */
    {"String qualifier for printed results", 3, 81, 1, -1}, /* 55 */
    {"Time step fixed", 1, 1, 1, -1}, /* 56 */
    {"Rayleigh damping alpha", 4, 1, 1, -1}, /* 57 */
    {"Rayleigh damping beta", 4, 1, 1, -1}, /* 58 */
    {"Number of user values", 1, 1, 1, -1}, /* 59 */
    {"Load case mode flag", 1, 1, 1, -1}, /* 60 */
    {"Element set delete", 1, 1, 1, -1}, /* 61 */
    {"Sensor node", 1, 0, 1, 2}, /* 62 */
    {"Sensor DOF", 1, 0, 1, 2}, /* 63 */
    {"Number of histories filed", 1, 1, 1, -1}, /* 64 */
    {"Histories filed", 1, 0, 1, 64}, /* 65 */
    {"History entity sets", 1, 0, 1, 64}, /* 66 */
    {"Modal damping frequency curve Id", 1, 1, 1, -1}, /* 67 */
    {"Modal damping type", 1, 1, 1, -1}, /* 68 */
    {"Frequency interval type", 1, 1, 1, -1}, /* 69 */
    {"Number of frequency intervals", 1, 1, 1, -1}, /* 70 */
    {"Frequency lower bound", 4, 0, 1, 70}, /* 71 */
    {"Frequency upper bound", 4, 0, 1, 70}, /* 72 */
    {"Frequency number of points", 1, 0, 1, 70}, /* 73 */
    {"Frequency bias", 4, 0, 1, 70}, /* 74 */
    {"Frequency response modal flag", 1, 1, 1, -1}, /* 75 */
    {"Load case unit flag", 1, 1, 1, -1}, /* 76 */
    {"Result node set", 1, 1, 1, -1}, /* 77 */
    {"Result element set", 1, 1, 1, -1}, /* 78 */
};
