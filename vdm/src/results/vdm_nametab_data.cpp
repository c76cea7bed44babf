/* Fixed tables of the dataset naming scheme: quantity prefixes, qualifiers,
 * keyed qualifiers and DataType texts. Kept in a source of their own. */
#include "vdm_nametab.h"

// Gives numeric codes to the words of a dataset name through two constant arrays, one for
// quantities and one for qualifiers. A code is nothing more than a row's position, so going from
// code to text is an index and going from text to code is a search over the name column. The
// arrays hold no logic and are built from string literals and integers, so they are filled before
// any constructor runs and need no set-up call. The header's extern declarations must be seen
// first, because a const array at namespace scope would otherwise be private to this source.
const vdm_PrefixRow vdm_PrefixTable[VDM_NUMPREFIX] = {
    {"X", "Position", "Posi", 1}, /* 0 */
    {"D", "Displacement", "Disp", 1}, /* 1 */
    {"XF", "External Applied Force", "ExAF", 1}, /* 2 */
    {"R", "Reaction Force", "ReFo", 1}, /* 3 */
    {"V", "Velocity", "Velo", 1}, /* 4 */
    {"A", "Acceleration", "Acce", 1}, /* 5 */
    {"HEAT_FLUX", "Heat Flux", "HeFl", 1}, /* 6 */
    {"VOLT", "Voltage", "Volt", 0}, /* 7 */
    {"DENS", "Density", "Dens", 0}, /* 8 */
    {"VISC", "Viscosity", "Visc", 0}, /* 9 */
    {"COND", "Conductivity", "Cond", 0}, /* 10 */
    {"MACH", "Mach Number", "MaNu", 0}, /* 11 */
    {"STREAM", "Stream Function", "StFu", 0}, /* 12 */
    {"ENTROPY", "Entropy", "Entr", 0}, /* 13 */
    {"MASS_FLUX", "Mass Flux", "MaFx", 1}, /* 14 */
    {"TEMP", "Temperature", "Temp", 0}, /* 15 */
    {"FILM_COEF", "Film Coefficient", "FiCo", 0}, /* 16 */
    {"J", "Current", "Curr", 0}, /* 17 */
    {"TF", "Total Residual Force", "ToRF", 1}, /* 18 */
    {"PRES", "Pressure", "Pres", 0}, /* 19 */
    {"D_MAT", "Damping Matrix", "DMat", 7}, /* 20 */
    {"ELEC_POT", "Electric Potential", "ElPo", 0}, /* 21 */
    {"Q", "Electric Charge", "ElCh", 0}, /* 22 */
    {"MAG_POT", "Magnetic Potential", "MaPo", 0}, /* 23 */
    {"R_J", "Reaction Current", "ReCu", 0}, /* 24 */
    {"MASS_FLOW", "Mass Flow", "MaFw", 0}, /* 25 */
    {"VOLUME", "Volume", "Volu", 0}, /* 26 */
    {"VOLUME_FLUX", "Volume Flux", "VoFl", 0}, /* 27 */
    {"UNKNOWN", "Unknown", "Unkn", 0}, /* 28 */
    {"V_DIV", "Velocity Divergence", "VDiv", 0}, /* 29 */
    {"E", "Strain", "Stra", 2}, /* 30 */
    {"INERTIA", "Rotary Inertia", "RtIn", 2}, /* 31 */
    {"DENS_GRAD", "Density Gradient", "DnGr", 1}, /* 32 */
    {"P", "Momentum", "Momm", 1}, /* 33 */
    {"TIME", "Time", "Time", 0}, /* 34 */
    {"S", "Stress", "Stre", 2}, /* 35 */
    {"ID", "Identifier", "Iden", 0}, /* 36 */
    {"V_GRAD", "Velocity Gradient", "VGrd", 3}, /* 37 */
    {"USER", "User Selected Variable", "UsSV", 0}, /* 38 */
    {"THICKNESS", "Element Thickness", "ElTh", 0}, /* 39 */
    {"STIFF", "Stiffness", "Stif", 0}, /* 40 */
    {"R_Q", "Reaction Charge", "ReCh", 0}, /* 41 */
    {"SCALARS", "Scalars", "Slrs", 10}, /* 42 */
    {"HEAT_GRAD", "Heat Gradient", "HeGr", 1}, /* 43 */
    {"TE_ERROR", "Thermal Energy Error", "ThEE", 0}, /* 44 */
    {"XF_Q", "External Applied Charge", "EACh", 0}, /* 45 */
    {"ENERGY_DENSITY", "Energy Density", "EnDe", 0}, /* 46 */
    {"SDV", "Solution Dependent Variable", "SoDV", 10}, /* 47 */
    {"VIEW_FACT", "View Factor", "ViFa", 0}, /* 48 */
    {"DAMP", "Damping", "Damp", 0}, /* 49 */
    {"FREQ", "Frequency", "Freq", 0}, /* 50 */
    {"SE_DENSITY", "Strain Energy Density", "StED", 0}, /* 51 */
    {"K_MAT", "Stiffness Matrix", "KMat", 7}, /* 52 */
    {"M_MAT", "Mass Matrix", "MMat", 7}, /* 53 */
    {"L_VEC", "Load Vector ", "LVec", 1}, /* 54 */
    {"ORDER", "Order", "Ordr", 0}, /* 55 */
    {"AREA", "Area", "Area", 0}, /* 56 */
    {"LENGTH", "Length", "Leng", 0}, /* 57 */
    {"RADIUS", "Radius", "Radi", 0}, /* 58 */
    {"NUMBER", "Number", "Numb", 0}, /* 59 */
    {"KE_DENSITY", "Kinetic Energy Density", "KiED", 0}, /* 60 */
    {"DAMAGE", "Damage", "Damg", 10}, /* 61 */
    {"DIST", "Distance", "Dist", 0}, /* 62 */
    {"TEMP_DOT", "Temperature 1st Time Derivative", "Te1D", 0}, /* 63 */
    {"TE", "Thermal Energy", "ThEn", 0}, /* 64 */
    {"COND_MAT", "Conductivity Matrix", "HMat", 7}, /* 65 */
    {"CAP_MAT", "Capacitance Matrix", "CMat", 7}, /* 66 */
    {"FAIL_INDEX", "Failure Index", "FaIn", 10}, /* 67 */
    {"CODE_CHECK", "Code Check Value", "CoCV", 0}, /* 68 */
    {"VOID_RATIO", "Void Ratio", "VoRa", 0}, /* 69 */
    {"TEMP_GRAD", "Temperature Gradient", "TeGr", 1}, /* 70 */
    {"PRES_COEF", "Pressure Coefficient", "PrCo", 0}, /* 71 */
    {"LOAD_FACT", "Load Factor", "LdFa", 0}, /* 72 */
    {"PRES_GRAD", "Pressure Gradient", "PrGr", 0}, /* 73 */
    {"PRES_DOT", "Pressure 1st Time Derivative", "Pr1D", 0}, /* 74 */
    {"PRES_DOTDOT", "Pressure 2nd Time Derivative", "Pr2D", 0}, /* 75 */
    {"MASS", "Mass", "Mass", 0}, /* 76 */
    {"HEAT", "Heat Generated", "HeGe", 0}, /* 77 */
    {"CRACK_DENSITY", "Crack Density", "CrkD", 0}, /* 78 */
    {"ELEC_FIELD", "Electric Field", "ElFi", 1}, /* 79 */
    {"ELEC_FLUX", "Electric Flux", "ElFl", 1}, /* 80 */
    {"R_HEAT_FLOW", "Reaction Heat Flow", "ReHF", 0}, /* 81 */
    {"MAG_FLUX", "Magnetic Flux", "MgFx", 1}, /* 82 */
    {"MAG_FIELD", "Magnetic Field", "MaFi", 1}, /* 83 */
    {"J_DENSITY", "Current Density", "Cude", 1}, /* 84 */
    {"TURB_KE", "Turbulent Kinetic Energy", "TuKE", 0}, /* 85 */
    {"TURB_ED", "Turbulent Energy Dissipation", "TuEd", 0}, /* 86 */
    {"CONC", "Concentration", "Conc", 0}, /* 87 */
    {"H", "Enthalpy", "Enth", 0}, /* 88 */
    {"CP", "Specific Heat", "SpHe", 0}, /* 89 */
    {"POROSITY", "Porosity", "Poro", 0}, /* 90 */
    {"H_DOT", "Enthalpy Rate", "EntR", 0}, /* 91 */
    {"FACTOR", "Factor", "Fact", 0}, /* 92 */
    {"HEAT_FLOW", "Heat flow", "Hefl", 0}, /* 93 */
    {"SFM", "Stress and Moment Resultant", "SaMR", 5}, /* 94 */
    {"SEK", "Strain and Curvature", "StaC", 5}, /* 95 */
    {" ", " ", " ", 0}, /* 96 */
    {"KE", "Kinetic Energy", "KiEn", 0}, /* 97 */
    {"SE", "Strain Energy", "StEn", 0}, /* 98 */
    {" ", " ", " ", 0}, /* 99 */
    {"ENERGY", "Energy", "Ener", 0}, /* 100 */
    {" ", " ", " ", 0}, /* 101 */
    {"SEP", "Separation", "Sepa", 0}, /* 102 */
    {" ", " ", " ", 0}, /* 103 */
    {" ", " ", " ", 0}, /* 104 */
    {"CLOSURE", "Closure", "Clos", 0}, /* 105 */
    {" ", " ", " ", 0}, /* 106 */
    {" ", " ", " ", 0}, /* 107 */
    {"STAT", "Status", "Stat", 0}, /* 108 */
    {"R_MASS_FLOW", "Reaction Mass Flow", "ReMF", 0}, /* 109 */
    {"XF_MASS_FLOW", "External Applied Mass Flow", "EAMF", 0}, /* 110 */
    {" ", " ", " ", 0}, /* 111 */
    {" ", " ", " ", 0}, /* 112 */
    {"E_RATE", "Strain Rate", "StRa", 2}, /* 113 */
    {" ", " ", " ", 0}, /* 114 */
    {" ", " ", " ", 0}, /* 115 */
    {"S_ERROR_DENSITY", "Stress Error Density", "SsED", 0}, /* 116 */
    {"SE_ERROR", "Strain Energy Error", "StEE", 0}, /* 117 */
    {" ", " ", " ", 0}, /* 118 */
    {"XF_HEAT_FLOW", "External Applied Heat Flow", "EAHF", 0}, /* 119 */
    {"DIR_COS", "Direction Cosine Matrix", "DiCM", 3}, /* 120 */
    {"SF", "Element Force", "ElFo", 1}, /* 121 */
    {"SD", "Element Displacement", "ElDi", 1}, /* 122 */
    {"YPLUS", "Y Plus", "YPlu", 0}, /* 123 */
    {"UTAU", "U Tau", "UTau", 0}, /* 124 */
    {"SE_PERCENT", "Strain Energy Percent", "StEP", 0}, /* 125 */
    {"KE_PERCENT", "Kinetic Energy Percent", "KiEP", 0}, /* 126 */
    {"DOM_FLUID_PHASE", "Dominant Fluid Phase", "DoFP", 0}, /* 127 */
    {"SOUND_MODEL", "Sound Wave Model Source", "SoMo", 0}, /* 128 */
    {"PENE_CONTACT", "Contact Penetration", "CoPe", 0}, /* 129 */
    {"DISP_CONTACT", "Contact Displacement", "CoDi", 1}, /* 130 */
    {" ", " ", " ", 0}, /* 131 */
    {" ", " ", " ", 0}, /* 132 */
    {" ", " ", " ", 0}, /* 133 */
    {" ", " ", " ", 0}, /* 134 */
    {" ", " ", " ", 0}, /* 135 */
    {" ", " ", " ", 0}, /* 136 */
    {" ", " ", " ", 0}, /* 137 */
    {" ", " ", " ", 0}, /* 138 */
    {"SAFE_FACT", "Safety Factor", "SaFa", 0}, /* 139 */
    {"FAT_DAMAGE", "Fatigue Damage", "FaDa", 0}, /* 140 */
    {"FAT_DAMAGE_DIR", "Fatigue Damage Direction", "FaDD", 1}, /* 141 */
    {"FAT_LIFE", "Fatigue Life", "FaLi", 0}, /* 142 */
    {"QUAL_INDEX", "Quality Index", "QuIn", 0}, /* 143 */
    {"GAP", "Gap", "Gap ", 0}, /* 144 */
    {"EN_FORC", "Element Nodal Force", "EnFc", 1}, /* 145 */
    {"EN_FLUX", "Element Nodal Flux", "EnFx", 0}, /* 146 */
    {"STRENGTH_SAFE_FACT", "Strength Safety Factor", "StSF", 0}, /* 147 */
    {"FAT_SAFE_FACT", "Fatigue Safety Factor", "FaSF", 0}, /* 148 */
    {"PHASE_DIAMETER", "Phase Diameter", "PhDi", 0}, /* 149 */
    {"MU_LAMB", "Mu Lambda", "MuLa", 0}, /* 150 */
    {"MU_TURB", "Mu Turbulent", "MuTu", 0}, /* 151 */
    {"BODY_FORCE", "Body Force", "BoFo", 1}, /* 152 */
    {"WALL_SHEAR", "Wall Shear", "WaSh", 1}, /* 153 */
    {"VORTICITY", "Vorticity", "Vort", 1}, /* 154 */
    {"REACTION_PROGRESS ", "Reaction Progress", "RePr", 0}, /* 155 */
    {"SOUND_LEVEL", "Sound Level", "SoLe", 0}, /* 156 */
    {"ROT_ANG", "Rotation Angle Vector", "RoAV", 1}, /* 157 */
    {"VOF", "Volume of Fluid", "VooF", 0}, /* 158 */
    {"VISC_EDDY", "Eddy Viscosity", "EdVi", 0}, /* 159 */
    {"ROUGHNESS", "Roughness", "Roug", 0}, /* 160 */
    {"FRACTION", "Fraction", "Frac", 0}, /* 161 */
    {"CONV_COEF", "Convection Coefficient", "CoCo", 0}, /* 162 */
    {"POWER", "Power", "Powe", 0}, /* 163 */
    {"INTENSITY", "Intensity", "Ints", 1}, /* 164 */
    {"TRAC", "Traction", "Trac", 1}, /* 165 */
    {"XF_J", "External Applied Current", "EACr", 0}, /* 166 */
    {"PRANDTL", "Prandtl Number", "PrNu", 0}, /* 167 */
    {"TURB_DIST", "Turbulent Distance", "TuDi", 0}, /* 168 */
    {"REYNOLDS", "Reynolds Number", "ReNu", 0}, /* 169 */
    {"RADIANCE", "Radiance", "Radi", 0}, /* 170 */
    {"FLUENCE", "Fluence", "Flue", 0}, /* 171 */
    {"RC_PROD", "RC Product", "RCPr", 0}, /* 172 */
    {"POWER_DENSITY", "Power Density", "PoDe", 0}, /* 173 */
    {"WATER_ACCUM", "Water Accumulation", "WaAc", 0}, /* 174 */
    {"TURB_SD", "Turbulent Specific Dissipation", "TuSD", 0}, /* 175 */
    {"TE_DENSITY", "Thermal Energy Density", "ThED", 0}, /* 176 */
    {"STRENGTH_RATIO", "Strength Ratio", "StRa", 10}, /* 177 */
    {"DELETED", "Deleted Entities", "DeEn", 0}, /* 178 */
    {"MARG_SAFE", "Margin of Safety", "MaSa", 0}, /* 179 */
    {"MOMENT", "Moment", "Mome", 1}, /* 180 */
    {"ROTATION", "Rotation", "Rota", 1}, /* 181 */
    {"TRANSLATION", "Translation", "Trns", 1}, /* 182 */
    {"FORCE", "Force", "Forc", 1}, /* 183 */
    {"DECIBEL", "Decibel", "dBel", 0}, /* 184 */
    {"PROBABILITY", "Probability", "Prob", 0}, /* 185 */
};

// These codes are counted apart from the quantity codes, and the same word can stand in both
// tables with another meaning: "VISC" is Viscosity at prefix 9 but Viscous at qualifier 99, and
// "DIST" is Distance at 62 but Distributed at 121. A code therefore means something only together
// with its table. Unlike a prefix row, a qualifier row has no DataType, and this table has no
// blank placeholder rows.
const vdm_QualRow vdm_QualTable[VDM_NUMQUAL] = {
    {"X", "X Component"}, /* 0 */
    {"Y", "Y Component"}, /* 1 */
    {"Z", "Z Component"}, /* 2 */
    {"MAG", "Magnitude"}, /* 3 */
    {"XX", "XX Component"}, /* 4 */
    {"YY", "YY Component"}, /* 5 */
    {"ZZ", "ZZ Component"}, /* 6 */
    {"XY", "XY Component"}, /* 7 */
    {"YZ", "YZ Component"}, /* 8 */
    {"ZX", "ZX Component"}, /* 9 */
    {"VONMISES", "Von Mises"}, /* 10 */
    {"NXX", "NXX Component"}, /* 11 */
    {"NYY", "NYY Component"}, /* 12 */
    {"NXY", "NXY Component"}, /* 13 */
    {"MXX", "MXX Component"}, /* 14 */
    {"MYY", "MYY Component"}, /* 15 */
    {"MXY", "MXY Component"}, /* 16 */
    {"QXY", "QXY Component"}, /* 17 */
    {"QZX", "QZX Component"}, /* 18 */
    {"TX", "X Translation"}, /* 19 */
    {"TY", "Y Translation"}, /* 20 */
    {"TZ", "Z Translation"}, /* 21 */
    {"RX", "X Rotation"}, /* 22 */
    {"RY", "Y Rotation"}, /* 23 */
    {"RZ", "Z Rotation"}, /* 24 */
    {"MINIMUM", "Minimum"}, /* 25 */
    {"MAXIMUM", "Maximum"}, /* 26 */
    {"INTERMEDIATE", "Intermediate"}, /* 27 */
    {"EFF", "Effective"}, /* 28 */
    {"TOT", "Total"}, /* 29 */
    {"INC", "Incremental"}, /* 30 */
    {"REL", "Relative"}, /* 31 */
    {"ABS", "Absolute"}, /* 32 */
    {"EQUIV", "Equivalent"}, /* 33 */
    {"PLAST", "Plastic"}, /* 34 */
    {"CREEP", "Creep"}, /* 35 */
    {"THERMAL", "Thermal"}, /* 36 */
    {"ELAST", "Elastic"}, /* 37 */
    {"INELAST", "Inelastic"}, /* 38 */
    {"REYNOLDS", "Reynolds"}, /* 39 */
    {"STAG", "Stagnation"}, /* 40 */
    {"CAUCHY", "Cauchy"}, /* 41 */
    {"PK", "Piola-Kirchhoff"}, /* 42 */
    {"LOG", "Logarithmic"}, /* 43 */
    {"TRESCA", "Tresca"}, /* 44 */
    {"YIELD", "Yield"}, /* 45 */
    {"MEAN", "Mean"}, /* 46 */
    {"NONLIN", "Nonlinear"}, /* 47 */
    {"TORSION", "Torsion"}, /* 48 */
    {"SWELLING", "Swelling"}, /* 49 */
    {"CRACKING", "Cracking"}, /* 50 */
    {"NORMAL", "Normal"}, /* 51 */
    {"SHEAR", "Shear"}, /* 52 */
    {"PSD", "Power Spectral Density"}, /* 53 */
    {"RMS", "Root Mean Square"}, /* 54 */
    {"NOM", "Nominal"}, /* 55 */
    {"COMPONENT", "Component"}, /* 56 */
    {"INTERLAMINAR", "Interlaminar"}, /* 57 */
    {"PLY", "Ply"}, /* 58 */
    {"BOND", "Bond"}, /* 59 */
    {"CONSTRAINT", "Constraint"}, /* 60 */
    {"PORE", "Pore"}, /* 61 */
    {"GASKET", "Gasket"}, /* 62 */
    {"CONTACT", "Contact"}, /* 63 */
    {"INITIAL", "Initial"}, /* 64 */
    {"FINAL", "Final"}, /* 65 */
    {"TENS", "Tension"}, /* 66 */
    {"COMP", "Compression"}, /* 67 */
    {"INFRARED", "Infrared"}, /* 68 */
    {"DIFFUSE", "Diffuse"}, /* 69 */
    {"COLLIMATED", "Collimated"}, /* 70 */
    {"SOLAR", "Solar"}, /* 71 */
    {"SOUND", "Sound"}, /* 72 */
    {"RADIATIVE", "Radiative"}, /* 73 */
    {"CONDUCTIVE", "Conductive"}, /* 74 */
    {"CONVECTIVE", "Convective"}, /* 75 */
    {"RESIDUAL", "Residual"}, /* 76 */
    {"ADJUSTED", "Adjusted"}, /* 77 */
    {"PSIDE", "Plus Side"}, /* 78 */
    {"MSIDE", "Minus Side"}, /* 79 */
    {"LOCAL", "Local"}, /* 80 */
    {"INTERNAL", "Internal"}, /* 81 */
    {"BULK", "Bulk"}, /* 82 */
    {"STATIC", "Static"}, /* 83 */
    {"DYNAMIC", "Dynamic"}, /* 84 */
    {"SLIP", "Slip"}, /* 85 */
    {"FREE", "Free"}, /* 86 */
    {"FORCED", "Forced"}, /* 87 */
    {"FLUID", "Fluid"}, /* 88 */
    {"HARMONIC", "Harmonic"}, /* 89 */
    {"LORENTZ", "Lorentz"}, /* 90 */
    {"BEARING", "Bearing"}, /* 91 */
    {"RADIAL", "Radial"}, /* 92 */
    {"TANG", "Tangential"}, /* 93 */
    {"AXIAL", "Axial"}, /* 94 */
    {"GREEN", "Green"}, /* 95 */
    {"MEAMPRES", "Mean Pressure"}, /* 96 */
    {"DEFORM", "Deformation"}, /* 97 */
    {"GPF", "Element Grid Point"}, /* 98 */
    {"VISC", "Viscous"}, /* 99 */
    {"GLUE", "Glue"}, /* 100 */
    {"FRICTION", "Friction"}, /* 101 */
    {"SCALAR", "Scalar"}, /* 102 */
    {"PRINCIPAL", "Principal"}, /* 103 */
    {"NOZ", "Number of Zero Crossings"}, /* 104 */
    {"ATO", "Auto-correlation"}, /* 105 */
    {"CRM", "CRMS"}, /* 106 */
    {"SOURCE", "Source"}, /* 107 */
    {"SUM", "Sum"}, /* 108 */
    {"NET", "Net"}, /* 109 */
    {"ACOUSTIC", "Acoustic"}, /* 110 */
    {"RADIOSITY", "Radiosity"}, /* 111 */
    {"IRRADIANCE", "Irradiance"}, /* 112 */
    {"TRANSMITTED", "Transmitted"}, /* 113 */
    {"REFLECTED", "Reflected"}, /* 114 */
    {"INCIDENT", "Incident"}, /* 115 */
    {"ABSORBED", "Absorbed"}, /* 116 */
    {"SOLID", "Solid"}, /* 117 */
    {"DISSIPATED", "Dissipated"}, /* 118 */
    {"OPT", "Optimization"}, /* 119 */
    {"CONC", "Concentrated"}, /* 120 */
    {"DIST", "Distributed"}, /* 121 */
    {"ATTACHMENT", "Attachment"}, /* 122 */
    {"INERTIA", "Inertia"}, /* 123 */
    {"REDUCED", "Reduced"}, /* 124 */
    {"MODAL", "Modal"}, /* 125 */
    {"PARTICLE", "Particle"}, /* 126 */
    {"NEIGHBORS", "Neighbors"}, /* 127 */
    {"SHELL", "Shell"}, /* 128 */
    {"ERROR", "Error"}, /* 129 */
    {"NORM", "Norm"}, /* 130 */
    {"EIP", "Element Integration Point"}, /* 131 */
    {"PANEL", "Panel"}, /* 132 */
    {"LCR", "Level Crossing"}, /* 133 */
    {"PEAK", "Peak"}, /* 134 */
    {"DIFFERENCE", "Difference"}, /* 135 */
    {"CYCLIC", "Cyclic"}, /* 136 */
    {"SIN", "Sine"}, /* 137 */
    {"COS", "Cosine"}, /* 138 */
    {"MPC", "Multi-Point Constraint"}, /* 139 */
    {"TURB", "Turbulent"}, /* 140 */
    {"SYM", "Symmetric"}, /* 141 */
    {"ASYM", "ASymmetric"}, /* 142 */
    {"DAMAGE", "Damage"}, /* 143 */
    {"COHESIVE", "Cohesive"}, /* 144 */
    {"BOLT", "Bolt"}, /* 145 */
    {"CHOCKING", "Chocking"}, /* 146 */
    {"MECH", "Mechanical"}, /* 147 */
    {"ENTHALPY", "Enthalpy"}, /* 148 */
    {"FLAME", "Flame"}, /* 149 */
    {"GLASSTRANS", "Glass Transition"}, /* 150 */
    {"EMITTED", "Emitted"}, /* 151 */
    {"COUPLED", "Coupled"}, /* 152 */
    {"UNCOUPLED", "Uncoupled"}, /* 153 */
    {"STRUCT", "Structural"}, /* 154 */
    {"TRANSPORT", "Transport"}, /* 155 */
    {"WELD", "Weld"}, /* 156 */
    {"KIRCH", "Kirchhoff"}, /* 157 */
    {"NORMALIZED", "Normalized"}, /* 158 */
    {"APPLIED", "Applied"}, /* 159 */
    {"GYROSCOPIC", "Gyroscopic"}, /* 160 */
    {"DAMPING", "Damping"}, /* 161 */
    {"CIRCULATORY_FORCES", "Circulatory Forces"}, /* 162 */
    {"TSAI_HILL", "Tsai Hill"}, /* 163 */
    {"TSAI_WU", "Tsai Wu"}, /* 164 */
    {"HASHIN", "Hashin"}, /* 165 */
    {"STRESS", "Stress"}, /* 166 */
    {"STRAIN", "Strain"}, /* 167 */
    {"RICE_TRACEY", "Rice Tracey"}, /* 168 */
    {"HOFFMAN", "Hoffman"}, /* 169 */
    {"PUCK", "Puck"}, /* 170 */
    {"LARC04", "Larc04"}, /* 171 */
    {"TRACTION", "Traction"}, /* 172 */
    {"PLANE_STRESS", "Plane Stress"}, /* 173 */
    {"FIBER", "Fiber"}, /* 174 */
    {"MATRIX", "Matrix"}, /* 175 */
    {"RATIO", "Ratio"}, /* 176 */
    {"VARIANT", "Variant"}, /* 177 */
    {"CRITICAL", "Critical"}, /* 178 */
    {"FULL", "Full"}, /* 179 */
    {"MATERIAL", "Material"}, /* 180 */
    {"AWEIGHT", "A Weighted"}, /* 181 */
    {"INACTIVE", "Inactive"}, /* 182 */
    {"OVERHEATING", "Overheating"}, /* 183 */
    {"UNCONVERGED", "Unconverged"}, /* 184 */
    {"VOLUME", "Volume"}, /* 185 */
    {"VIBE", "Vibration"}, /* 186 */
    {"PENETRATION", "Penetration"}, /* 187 */
    {"BIOT", "Biot"}, /* 188 */
    {"ENG", "Engineering"}, /* 189 */
    {"CG", "Center of Gravity"}, /* 190 */
    {"PARTICIPATION", "Participation"}, /* 191 */
    {"AERO", "Aeroelastic"}, /* 192 */
};

